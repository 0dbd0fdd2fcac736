#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace langexport {
namespace {

TEST(PlatformClock, LocalTimeIsAPlausibleReading) {
  LocalTime t = localNow();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_GE(t.minute, 0);
  EXPECT_LE(t.minute, 59);
  EXPECT_GE(t.second, 0);
  // Sixty is allowed because a leap second can be reported as 23:59:60.
  EXPECT_LE(t.second, 60);
  EXPECT_GE(t.nanosecond, 0);
  EXPECT_LE(t.nanosecond, 999999999);
  EXPECT_GE(t.utcOffsetSeconds, -14 * 3600);
  EXPECT_LE(t.utcOffsetSeconds, 14 * 3600);
  // An abbreviation is one word of printable ASCII; anything else must come out empty.
  for (char c : t.zoneAbbreviation) {
    EXPECT_TRUE(c > ' ' && c < 0x7f) << t.zoneAbbreviation;
  }
}

// A time given as seconds since 1970 reads as localNow reads the clock at that time.
TEST(PlatformClock, LocalTimeAtAGivenTimeAgreesWithNow) {
  const LocalTime now = localNow();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
  const LocalTime at = localTimeAt(static_cast<std::int64_t>(seconds));
  EXPECT_EQ(at.utcOffsetSeconds, now.utcOffsetSeconds);
  EXPECT_EQ(at.nanosecond, 0);
  // Within the same minute, or the next one.
  const int nowMinutes = (now.day * 24 + now.hour) * 60 + now.minute;
  const int atMinutes = (at.day * 24 + at.hour) * 60 + at.minute;
  EXPECT_TRUE(atMinutes == nowMinutes || atMinutes == nowMinutes + 1 || at.day != now.day) << atMinutes;
}

TEST(PlatformClock, MonotonicClockMovesForward) {
  std::int64_t first = monotonicNanoseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::int64_t second = monotonicNanoseconds();
  // The bounds are loose around the 20 ms sleep: at least 10 ms catches a wrong unit or a stopped
  // clock, under 60 s leaves room for a busy machine.
  EXPECT_GE(second - first, 10000000);
  EXPECT_LT(second - first, 60000000000);
}

}  // namespace
}  // namespace langexport
