/*
 * Pins the exact bytes of the start line for fixed clock readings, so that neither the machine's
 * clock nor its time zone plays a part. Each case passes a hand-filled local time and a monotonic
 * count to formatStartLine and compares the whole line, its line feed included. The cases vary the
 * fraction, the hour, the offset, the zone text and the monotonic part, and a last test covers the
 * padding of a short year.
 */
#include "app/start_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace langexport {
namespace {

// Date, minute and second are the same in all readings, so a case differs only in what it passes.
// The offset is in seconds and negative west of UTC.
LocalTime reading(int hour, std::int64_t nanosecond, int offsetSeconds, std::string zone) {
  LocalTime t;
  t.year = 2024;
  t.month = 3;
  t.day = 7;
  t.hour = hour;
  t.minute = 5;
  t.second = 9;
  t.nanosecond = nanosecond;
  t.utcOffsetSeconds = offsetSeconds;
  t.zoneAbbreviation = std::move(zone);
  return t;
}

struct Case {
  const char* name;
  LocalTime now;
  // In nanoseconds: 2000004567 is printed as 2.000004567.
  std::int64_t monotonic;
  const char* line;
};

TEST(StartLine, FixedReadings) {
  // The wall clock fraction loses its trailing zeros: 120000 ns is 000120000 in nine digits and
  // prints as .00012, and 0 prints no point at all. The monotonic part keeps all nine digits. An
  // offset of 29143 s is 8 h 5 min 43 s and prints as +0805, its seconds dropped.
  const std::vector<Case> cases = {
      {"zero fraction has no point", reading(14, 0, 8 * 3600, "CST"), 1,
       "2024-03-07 14:05:09 +0800 CST m=+0.000000001\n"},
      {"trailing zeros dropped", reading(14, 500000000, 8 * 3600, "CST"), 1,
       "2024-03-07 14:05:09.5 +0800 CST m=+0.000000001\n"},
      {"leading zeros of the fraction kept", reading(14, 120000, 8 * 3600, "CST"), 1,
       "2024-03-07 14:05:09.00012 +0800 CST m=+0.000000001\n"},
      {"all nine digits", reading(14, 123456789, 8 * 3600, "CST"), 1,
       "2024-03-07 14:05:09.123456789 +0800 CST m=+0.000000001\n"},
      {"one nanosecond", reading(14, 1, 8 * 3600, "CST"), 1,
       "2024-03-07 14:05:09.000000001 +0800 CST m=+0.000000001\n"},
      {"early hour in two digits", reading(3, 0, 8 * 3600, "CST"), 1,
       "2024-03-07 03:05:09 +0800 CST m=+0.000000001\n"},
      {"midnight", reading(0, 0, 8 * 3600, "CST"), 1,
       "2024-03-07 00:05:09 +0800 CST m=+0.000000001\n"},
      {"negative half-hour offset", reading(14, 0, -(3 * 3600 + 30 * 60), "NST"), 1,
       "2024-03-07 14:05:09 -0330 NST m=+0.000000001\n"},
      {"positive half-hour offset", reading(14, 0, 5 * 3600 + 30 * 60, "IST"), 1,
       "2024-03-07 14:05:09 +0530 IST m=+0.000000001\n"},
      {"quarter-hour offset", reading(14, 0, 5 * 3600 + 45 * 60, "+0545"), 1,
       "2024-03-07 14:05:09 +0545 +0545 m=+0.000000001\n"},
      {"negative whole-hour offset", reading(14, 0, -5 * 3600, "EST"), 1,
       "2024-03-07 14:05:09 -0500 EST m=+0.000000001\n"},
      {"no abbreviation repeats the offset", reading(14, 0, 8 * 3600, ""), 1,
       "2024-03-07 14:05:09 +0800 +0800 m=+0.000000001\n"},
      {"no abbreviation, negative half-hour", reading(14, 0, -(9 * 3600 + 30 * 60), ""), 1,
       "2024-03-07 14:05:09 -0930 -0930 m=+0.000000001\n"},
      {"zero offset has a plus sign", reading(14, 0, 0, "UTC"), 1,
       "2024-03-07 14:05:09 +0000 UTC m=+0.000000001\n"},
      {"zero offset without abbreviation", reading(14, 0, 0, ""), 1,
       "2024-03-07 14:05:09 +0000 +0000 m=+0.000000001\n"},
      {"seconds of an offset dropped", reading(14, 0, 8 * 3600 + 5 * 60 + 43, "LMT"), 1,
       "2024-03-07 14:05:09 +0805 LMT m=+0.000000001\n"},
      {"monotonic keeps leading nanosecond zeros", reading(14, 0, 0, "UTC"), 2000004567,
       "2024-03-07 14:05:09 +0000 UTC m=+2.000004567\n"},
      {"monotonic whole seconds", reading(14, 0, 0, "UTC"), 12000000000,
       "2024-03-07 14:05:09 +0000 UTC m=+12.000000000\n"},
      {"monotonic under a second", reading(14, 0, 0, "UTC"), 37251,
       "2024-03-07 14:05:09 +0000 UTC m=+0.000037251\n"},
      {"monotonic long run", reading(14, 0, 0, "UTC"), 86400123456789,
       "2024-03-07 14:05:09 +0000 UTC m=+86400.123456789\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatStartLine(c.now, c.monotonic), c.line) << c.name;
  }
}

// `nanosecond` is not set here, so the expected line without a fraction also relies on its default
// being zero.
TEST(StartLine, PadsDateFields) {
  LocalTime t;
  t.year = 987;
  t.month = 1;
  t.day = 2;
  t.hour = 23;
  t.minute = 0;
  t.second = 0;
  t.utcOffsetSeconds = 14 * 3600;
  t.zoneAbbreviation = "+14";
  EXPECT_EQ(formatStartLine(t, 1), "0987-01-02 23:00:00 +1400 +14 m=+0.000000001\n");
}

}  // namespace
}  // namespace langexport
