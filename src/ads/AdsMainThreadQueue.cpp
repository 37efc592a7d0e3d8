#include "ads/AdsMainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/time/Time.h"

namespace cw {

namespace {

struct Delayed {
  double due;
  AdsMainThreadQueue::Job job;
};

struct Shared {
  std::mutex mutex;
  // A vector, not a deque: an empty one costs no allocation, and Drain swaps in an empty one
  // every frame.
  std::vector<AdsMainThreadQueue::Job> jobs;
  std::vector<Delayed> delayed;  // frame thread only
};

Shared& State() {
  static Shared s;
  return s;
}

}  // namespace

void AdsMainThreadQueue::Post(Job job) {
  if (!job) return;
  std::lock_guard lock(State().mutex);
  State().jobs.push_back(std::move(job));
}

void AdsMainThreadQueue::PostAfterRealSeconds(double seconds, Job job) {
  if (!job) return;
  State().delayed.push_back({engine::Time::realtimeSinceStartup() + seconds, std::move(job)});
}

void AdsMainThreadQueue::Drain() {
  Shared& s = State();
  std::vector<Job> now;
  {
    std::lock_guard lock(s.mutex);
    now.swap(s.jobs);
  }
  for (auto& job : now) job();

  // Jobs may post more delayed jobs; those wait for a later drain.
  const double t = engine::Time::realtimeSinceStartup();
  std::vector<Job> due;
  for (auto it = s.delayed.begin(); it != s.delayed.end();) {
    if (it->due <= t) {
      due.push_back(std::move(it->job));
      it = s.delayed.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& job : due) job();
}

void AdsMainThreadQueue::Clear() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  s.jobs.clear();
  s.delayed.clear();
}

}  // namespace cw
