#include "platform/clock.h"

#include <windows.h>

namespace langexport {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;  // FILETIME counts 100 ns ticks

std::int64_t ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Minutes to add to local time to get UTC, for the rule in force now.
LONG currentBias() {
  TIME_ZONE_INFORMATION zone{};
  switch (::GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
      return zone.Bias + zone.StandardBias;
    case TIME_ZONE_ID_DAYLIGHT:
      return zone.Bias + zone.DaylightBias;
    case TIME_ZONE_ID_UNKNOWN:
      return zone.Bias;
    default:
      return 0;  // no zone information: report UTC rather than guess
  }
}

// The date and time of day that `parts` says.
LocalTime dateAndTimeOf(const SYSTEMTIME& parts) {
  LocalTime t;
  t.year = parts.wYear;
  t.month = parts.wMonth;
  t.day = parts.wDay;
  t.hour = parts.wHour;
  t.minute = parts.wMinute;
  t.second = parts.wSecond;
  return t;
}

}  // namespace

LocalTime localNow() {
  FILETIME utc{};
  ::GetSystemTimePreciseAsFileTime(&utc);
  const LONG bias = currentBias();
  // Local fields and offset come from the one bias, so they always agree with each other.
  const std::int64_t local = ticks(utc) - static_cast<std::int64_t>(bias) * 60 * kTicksPerSecond;
  FILETIME localTime{};
  localTime.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(local) & 0xFFFFFFFFu);
  localTime.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(local) >> 32);
  SYSTEMTIME parts{};
  ::FileTimeToSystemTime(&localTime, &parts);

  LocalTime t = dateAndTimeOf(parts);
  t.nanosecond = (local % kTicksPerSecond) * 100;
  t.utcOffsetSeconds = static_cast<int>(-bias) * 60;
  // Windows names zones only at length ("China Standard Time"); with no abbreviation
  // to give, the start line shows the offset again.
  t.zoneAbbreviation.clear();
  return t;
}

LocalTime localTimeAt(std::int64_t unixSeconds) {
  const std::uint64_t utcTicks = static_cast<std::uint64_t>(unixSeconds + 11644473600) * kTicksPerSecond;
  FILETIME utc{};
  utc.dwLowDateTime = static_cast<DWORD>(utcTicks & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(utcTicks >> 32);
  SYSTEMTIME utcParts{};
  SYSTEMTIME parts{};
  ::FileTimeToSystemTime(&utc, &utcParts);
  // The zone's rule at that time, daylight saving included.
  if (::SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &parts) == 0) parts = utcParts;
  LocalTime t = dateAndTimeOf(parts);
  FILETIME local{};
  ::SystemTimeToFileTime(&parts, &local);
  t.utcOffsetSeconds = static_cast<int>((ticks(local) - static_cast<std::int64_t>(utcTicks)) / kTicksPerSecond);
  return t;
}

std::int64_t monotonicNanoseconds() {
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  const std::int64_t perSecond = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  // Whole seconds and the rest apart, so that a long uptime does not overflow.
  return count.QuadPart / perSecond * 1000000000 + count.QuadPart % perSecond * 1000000000 / perSecond;
}

}  // namespace langexport
