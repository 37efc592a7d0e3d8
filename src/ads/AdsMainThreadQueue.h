// AdsMainThreadQueue: carries work from the ads SDK's callback thread to the frame thread.
// Post may be called from any thread; Drain runs, on the frame thread, everything posted
// before it and every delayed job whose real-time moment has come. The ads facade drains it
// at the start of its per-frame step.
#pragma once

#include <functional>

namespace cw {

class AdsMainThreadQueue {
 public:
  using Job = std::function<void()>;

  static void Post(Job job);
  // Frame thread only: runs job on the first drain at least `seconds` of real time from now.
  static void PostAfterRealSeconds(double seconds, Job job);
  static void Drain();
  // Drops everything queued (tests, shut-down).
  static void Clear();
};

}  // namespace cw
