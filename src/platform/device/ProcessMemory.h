// ProcessMemory: how much memory this process holds, for long runs that watch for growth.
#pragma once

#include <cstdint>

namespace engine {

class ProcessMemory {
 public:
  // The resident set now, in bytes (Linux: /proc/self/statm); -1 where the system does not say.
  static std::int64_t ResidentBytes();
  // The largest resident set so far, in bytes (getrusage); -1 where the system does not say.
  static std::int64_t PeakResidentBytes();
};

}  // namespace engine
