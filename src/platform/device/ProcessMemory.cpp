#include "platform/device/ProcessMemory.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace engine {

std::int64_t ProcessMemory::ResidentBytes() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // statm: total and resident pages first; the file is tiny, so stdio is enough.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long long total = 0, resident = 0;
  const int read = std::fscanf(f, "%lld %lld", &total, &resident);
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  if (read != 2 || page <= 0) return -1;
  return static_cast<std::int64_t>(resident) * page;
#else
  return -1;
#endif
}

std::int64_t ProcessMemory::PeakResidentBytes() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
#else
  return -1;
#endif
}

}  // namespace engine
