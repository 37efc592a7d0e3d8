/*
 * Keeps a process-wide, mutex-guarded list of named durations and prints it. Timings enter through
 * Record, directly or by way of RecordSince, and leave as a copy from Phases, which Print formats.
 */
#include "platform/time/StartupTimings.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::pair<std::string, double>> phases;
};

// Built on first use, so recording works even during static initialisation.
State& S() {
  static State s;
  return s;
}

}  // namespace

double StartupTimings::MillisecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks since boot. The command name (field 2)
  // is in parentheses and may hold spaces, so the fields are counted after its closing one.
  std::ifstream in("/proc/self/stat");
  std::string line;
  // A result of 0 means the start could not be determined.
  if (!std::getline(in, line)) return 0;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  // Skips the parenthesis and the space after it, so the first field read is number 3.
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int index = 3; rest >> field; ++index) {
    if (index == 22) {
      startTicks = std::stoull(field);
      break;
    }
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  // CLOCK_BOOTTIME counts from boot, suspend included, matching the origin of startTicks.
  if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  // At 100 ticks per second, 12345 ticks are 123450 ms; with now at 123700 ms the result is 250.
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

void StartupTimings::Record(std::string phase, double milliseconds) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.phases.emplace_back(std::move(phase), milliseconds);
}

void StartupTimings::RecordSince(std::string phase, Clock::time_point since) {
  // The time is taken before Record locks, so waiting for the mutex is not counted.
  Record(std::move(phase), std::chrono::duration<double, std::milli>(Clock::now() - since).count());
}

std::vector<std::pair<std::string, double>> StartupTimings::Phases() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.phases;
}

void StartupTimings::Print(std::ostream& out) {
  // Works on a copy, so slow output does not hold up recording threads.
  for (const auto& [phase, ms] : Phases()) {
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", ms);
    out << "timings: " << phase << " " << figure << " ms\n";
  }
}

void StartupTimings::Clear() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.phases.clear();
}

}  // namespace engine
