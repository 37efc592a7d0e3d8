// StartupTimings: how long each phase of the program's start took (the window and its GL
// context, the shaders, the package, the first scene, the Java runtime on its own thread, ...),
// for `charmwalk --timings`. Phases are recorded from any thread, in the order they end.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class StartupTimings {
 public:
  using Clock = std::chrono::steady_clock;

  // Milliseconds from the process's start (the kernel's record of it, in 10 ms steps) to now.
  static double MillisecondsSinceProcessStart();
  static void Record(std::string phase, double milliseconds);
  // Records the time from `since` to now under `phase`.
  static void RecordSince(std::string phase, Clock::time_point since);
  static std::vector<std::pair<std::string, double>> Phases();
  // One "timings: <phase> <ms> ms" line per phase.
  static void Print(std::ostream& out);
  static void Clear();
};

}  // namespace engine
