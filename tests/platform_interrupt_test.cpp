// One test only: the interrupt flag is process-wide and, once set, stays set.
#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/change_watch.h"
#include "tests/support/project_dir.h"

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace langexport {
namespace {

TEST(PlatformInterrupt, AnInterruptSetsTheFlagAndWakesEveryWait) {
  ASSERT_TRUE(installInterruptHandler().ok());
  ASSERT_TRUE(installInterruptHandler().ok());  // a second call changes nothing
  EXPECT_FALSE(interruptRequested());
  EXPECT_FALSE(sleepUnlessInterrupted(10));

  testing::ProjectDir dir;
  testing::makeProjectTrees(dir);
  WatchOptions notified;
  notified.root = testing::utf8Text(dir.root());
  notified.trees = {WatchedTree{"策划脚本", true}, WatchedTree{"工具库文件", false}};
  WatchOptions scanning = notified;
  scanning.polling = true;
  ChangeWatch notifiedWatch;
  ChangeWatch scanningWatch;
  ASSERT_TRUE(startChangeWatch(notified, notifiedWatch).ok());
  ASSERT_TRUE(startChangeWatch(scanning, scanningWatch).ok());

  // The interrupt comes from elsewhere while the watch waits: Ctrl+C is a signal here,
  // a call on a thread of the system's on Windows.
  std::thread interrupter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
#if defined(_WIN32)
    requestInterrupt();
#else
    ::raise(SIGINT);
#endif
  });
  const auto before = std::chrono::steady_clock::now();
  const ChangeBatch batch = waitForChanges(notifiedWatch, 60'000);
  const auto waited = std::chrono::steady_clock::now() - before;
  interrupter.join();
  EXPECT_TRUE(batch.interrupted);
  EXPECT_TRUE(interruptRequested());
  // Far below the minute asked for: the wait woke on the interrupt.
  EXPECT_LT(waited, std::chrono::seconds(30));

  // From now on every wait ends at once.
  EXPECT_TRUE(waitForChanges(notifiedWatch, 60'000).interrupted);
  EXPECT_TRUE(waitForChanges(scanningWatch, 60'000).interrupted);
  EXPECT_TRUE(sleepUnlessInterrupted(60'000));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

}  // namespace
}  // namespace langexport
