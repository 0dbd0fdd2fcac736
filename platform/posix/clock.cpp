#include "platform/clock.h"

#include <time.h>

namespace langexport {
namespace {

// The local time at `seconds`, by the zone's rule then; nanosecond 0.
LocalTime localTimeOf(time_t seconds) {
  ::tzset();
  struct tm parts {};
  ::localtime_r(&seconds, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  t.utcOffsetSeconds = static_cast<int>(parts.tm_gmtoff);
  if (parts.tm_zone != nullptr) t.zoneAbbreviation = parts.tm_zone;
  return t;
}

}  // namespace

LocalTime localNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  LocalTime t = localTimeOf(now.tv_sec);
  t.nanosecond = now.tv_nsec;
  return t;
}

LocalTime localTimeAt(std::int64_t unixSeconds) { return localTimeOf(static_cast<time_t>(unixSeconds)); }

std::int64_t monotonicNanoseconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace langexport
