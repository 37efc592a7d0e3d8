/*
 * Reads the time from the pinned value or the system clock, and derives the local date from that
 * same reading, so pinning moves both.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
std::optional<double> g_override;
}

double Clock::UtcNowSeconds() {
  if (g_override) return *g_override;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDate Clock::Today() {
  // Floor, not truncation, for moments before 1970: -0.5 becomes -1.
  std::time_t t = static_cast<std::time_t>(std::floor(UtcNowSeconds()));
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::SetOverride(std::optional<double> utcSeconds) { g_override = utcSeconds; }

}  // namespace engine
