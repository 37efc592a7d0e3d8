// ProcessMemory: the resident set follows memory actually touched, not memory merely reserved.
#include "platform/device/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

#if defined(__linux__)
TEST(ProcessMemory, ResidentMemoryGrowsWithTouchedPagesOnly) {
  constexpr std::size_t kSize = 64u << 20;
  const std::int64_t start = ProcessMemory::ResidentBytes();
  ASSERT_GT(start, 0);
  // Reserved but untouched: a large malloc maps fresh pages lazily. Written through a volatile
  // pointer, one byte a page, so the compiler cannot leave the block out.
  volatile char* block = static_cast<char*>(std::malloc(kSize));
  ASSERT_NE(block, nullptr);
  const std::int64_t reserved = ProcessMemory::ResidentBytes();
  for (std::size_t i = 0; i < kSize; i += 4096) block[i] = 1;
  const std::int64_t touched = ProcessMemory::ResidentBytes();
  const std::int64_t peak = ProcessMemory::PeakResidentBytes();
  std::free(const_cast<char*>(block));
  EXPECT_LT(reserved - start, static_cast<std::int64_t>(kSize / 4));
  EXPECT_GT(touched - start, static_cast<std::int64_t>(kSize * 3 / 4));
  EXPECT_GE(peak, touched - (1 << 20));  // the peak's own reading is coarser
}
#else
TEST(ProcessMemory, UnknownWhereTheSystemDoesNotSay) { EXPECT_EQ(ProcessMemory::ResidentBytes(), -1); }
#endif

}  // namespace
}  // namespace engine
