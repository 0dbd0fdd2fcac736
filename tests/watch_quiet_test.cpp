/*
 * Checks the timer that gathers a burst of file changes into one run, with times passed in as
 * plain nanosecond counts so that no test sleeps. noteChange restarts the quiet interval, runDue
 * and waitMilliseconds read what is left of it, and noteRunStarted clears it, so a change noted
 * after that call asks for another run.
 */
#include "app/watch_quiet.h"

#include <gtest/gtest.h>

namespace langexport {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(WatchQuiet, NothingIsDueWithoutChanges) {
  QuietTimer timer;
  EXPECT_FALSE(runDue(timer, 0));
  EXPECT_FALSE(runDue(timer, 10'000 * kMs));
  EXPECT_EQ(waitMilliseconds(timer, 5 * kMs, 1000), 1000);
  // With nothing pending the wait is the caller's limit, and a negative limit becomes 0.
  EXPECT_EQ(waitMilliseconds(timer, 5 * kMs, -3), 0);
}

TEST(WatchQuiet, ABurstIsDueOnceQuietForTheInterval) {
  QuietTimer timer;
  noteChange(timer, 1000 * kMs);
  noteChange(timer, 1100 * kMs);
  noteChange(timer, 1250 * kMs);
  EXPECT_FALSE(runDue(timer, 1300 * kMs));
  // Only the last change counts: 1250 + 300 = 1550, so 250 ms remain at 1300.
  EXPECT_EQ(waitMilliseconds(timer, 1300 * kMs, 1000), 250);
  EXPECT_FALSE(runDue(timer, 1549 * kMs));
  EXPECT_EQ(waitMilliseconds(timer, 1549 * kMs + 1, 1000), 1);  // rounded up, never short
  EXPECT_TRUE(runDue(timer, 1550 * kMs));
  EXPECT_EQ(waitMilliseconds(timer, 1600 * kMs, 1000), 0);

  noteRunStarted(timer);
  EXPECT_FALSE(runDue(timer, 5000 * kMs));
  EXPECT_EQ(waitMilliseconds(timer, 5000 * kMs, 1000), 1000);
}

TEST(WatchQuiet, AChangeDuringARunMakesOneMoreRun) {
  QuietTimer timer;
  noteChange(timer, 0);
  ASSERT_TRUE(runDue(timer, 300 * kMs));
  noteRunStarted(timer);
  noteChange(timer, 400 * kMs);  // seen while the run is still going
  noteChange(timer, 450 * kMs);
  EXPECT_FALSE(runDue(timer, 700 * kMs));
  EXPECT_TRUE(runDue(timer, 750 * kMs));
  noteRunStarted(timer);
  EXPECT_FALSE(runDue(timer, 2000 * kMs));
}

}  // namespace
}  // namespace langexport
