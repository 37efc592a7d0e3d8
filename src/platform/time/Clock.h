// Clock: the calendar and UTC time as the game sees them. Tests and QA can pin it to a given
// moment; otherwise it is the system clock.
#pragma once

#include <optional>

namespace engine {

struct LocalDate {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};

class Clock {
 public:
  // Seconds since 1970-01-01 00:00 UTC, with fractions.
  static double UtcNowSeconds();
  // Today's date in the device's local time zone.
  static LocalDate Today();
  // Pins the clock (seconds since the epoch, UTC); nullopt returns to the system clock.
  static void SetOverride(std::optional<double> utcSeconds);
};

}  // namespace engine
