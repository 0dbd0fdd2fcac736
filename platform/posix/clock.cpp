#include "platform/clock.h"

#include <time.h>

namespace langexport {

LocalTime localNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  ::tzset();
  struct tm parts {};
  ::localtime_r(&now.tv_sec, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  t.nanosecond = now.tv_nsec;
  t.utcOffsetSeconds = static_cast<int>(parts.tm_gmtoff);
  if (parts.tm_zone != nullptr) t.zoneAbbreviation = parts.tm_zone;
  return t;
}

LocalTime localTimeAt(std::int64_t unixSeconds) {
  ::tzset();
  const auto seconds = static_cast<time_t>(unixSeconds);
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

std::int64_t monotonicNanoseconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace langexport
