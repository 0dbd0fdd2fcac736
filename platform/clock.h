#pragma once
// Wall-clock and monotonic readings for the start line.
#include <cstdint>
#include <string>

namespace langexport {

struct LocalTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
  std::int64_t nanosecond = 0;   // 0..999999999
  int utcOffsetSeconds = 0;      // east of UTC is positive
  std::string zoneAbbreviation;  // empty when the platform gives none usable
};

// The local date and time now, as the platform's C library gives it.
LocalTime localNow();

// The local date and time at `unixSeconds` (seconds since 1970-01-01 UTC), by the zone's
// rule at that time; nanosecond 0.
LocalTime localTimeAt(std::int64_t unixSeconds);

// Nanoseconds on a monotonic clock from an arbitrary fixed origin.
std::int64_t monotonicNanoseconds();

}  // namespace langexport
