#include "app/watch_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace langexport {
namespace {

constexpr std::int64_t kMs = 1'000'000;

struct Arrival {
  std::int64_t at;
  std::string path;
};

// A scripted world on a fake clock: changes arrive at set times, each export takes
// `runLength`, and an interrupt comes at `interruptAt`.
struct FakeWorld {
  std::vector<Arrival> arrivals;  // by time
  std::size_t nextArrival = 0;
  std::int64_t now = 0;
  std::int64_t runLength = 50 * kMs;
  std::int64_t interruptAt = 60'000 * kMs;
  std::string notice;
  std::vector<std::int64_t> runStarts;
  std::vector<std::string> lines;
  int waitsAfterInterrupt = 0;

  bool interrupted() const { return now >= interruptAt; }

  ChangeBatch wait(int timeoutMilliseconds) {
    if (interrupted()) ++waitsAfterInterrupt;
    ChangeBatch batch;
    batch.notice = std::move(notice);
    notice.clear();
    const std::int64_t end = now + std::int64_t{timeoutMilliseconds} * kMs;
    // What arrived while nobody was waiting is there at once; else the wait lasts until
    // the next arrival, the interrupt or the timeout, whichever is first.
    if (nextArrival < arrivals.size() && arrivals[nextArrival].at > now) {
      now = std::min({end, interruptAt, arrivals[nextArrival].at});
    } else if (nextArrival == arrivals.size()) {
      now = std::min(end, interruptAt);
    }
    while (nextArrival < arrivals.size() && arrivals[nextArrival].at <= now) {
      batch.changes.push_back(Change{arrivals[nextArrival++].path, ChangeKind::Written});
    }
    batch.interrupted = interrupted();
    return batch;
  }

  // An export of tables that take 10 ms each; asked to stop, it ends after the current one.
  RunSummary run(const std::function<bool()>& stop) {
    runStarts.push_back(now);
    const std::int64_t end = now + runLength;
    while (now < end && !stop()) now = std::min(now + 10 * kMs, end);
    return RunSummary{static_cast<int>(runStarts.size()), 10, 0};
  }

  WatchHooks hooks() {
    WatchHooks hooks;
    hooks.runOnce = [this](const std::function<bool()>& stop) { return run(stop); };
    hooks.printLine = [this](std::string_view line) { lines.emplace_back(line); };
    hooks.waitForChanges = [this](int timeout) { return wait(timeout); };
    hooks.interruptRequested = [this] { return interrupted(); };
    hooks.monotonicNanoseconds = [this] { return now; };
    hooks.localNow = [] {
      LocalTime t;
      t.hour = 12;
      return t;
    };
    return hooks;
  }
};

TEST(WatchLoop, ExportsAtStartAndReturnsZeroWhenInterruptedBetweenRuns) {
  FakeWorld world;
  world.interruptAt = 5000 * kMs;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_EQ(world.runStarts, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(world.lines, (std::vector<std::string>{
                             "[12:00:00] exporting, then watching for changes (Ctrl+C ends)\n",
                             "[12:00:00] exported 1 table, 10 rows, 0 problems in 0.05 s\n",
                         }));
  EXPECT_EQ(world.now, 5000 * kMs);  // returned as the interrupt came, not a wait later
  EXPECT_EQ(world.waitsAfterInterrupt, 0);
}

TEST(WatchLoop, InterruptedBeforeStartExportsNothing) {
  FakeWorld world;
  world.interruptAt = 0;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_TRUE(world.runStarts.empty());
  EXPECT_TRUE(world.lines.empty());
}

TEST(WatchLoop, EachBurstGivesOneExportOnceQuiet) {
  FakeWorld world;
  world.arrivals = {
      {1000 * kMs, "策划脚本/6F4B3C20"},  // Excel's save: new file, written, renamed over the workbook
      {1100 * kMs, "策划脚本/道具表.xml"},
      {1150 * kMs, "策划脚本/~$道具表.xml"},
      {1200 * kMs, "工具库文件/LuaConfig.txt"},
      {3000 * kMs, "策划脚本/界面/界面文本.xml"},
      {3299 * kMs, "策划脚本/界面/界面文本.xml"},
  };
  world.interruptAt = 10'000 * kMs;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_EQ(world.runStarts, (std::vector<std::int64_t>{0, 1500 * kMs, 3599 * kMs}));
  ASSERT_EQ(world.lines.size(), 6u);
  EXPECT_EQ(world.lines[2], "[12:00:00] 策划脚本/道具表.xml changed (and 2 more)\n");
  EXPECT_EQ(world.lines[3], "[12:00:00] exported 2 tables, 10 rows, 0 problems in 0.05 s\n");
  EXPECT_EQ(world.lines[4], "[12:00:00] 策划脚本/界面/界面文本.xml changed\n");
}

TEST(WatchLoop, OutputAndTemporaryFilesStartNothing) {
  FakeWorld world;
  world.arrivals = {
      {1000 * kMs, "工具库文件/client_csv_config/item_name.csv"},
      {1001 * kMs, "工具库文件/client_csv_config"},
      {1002 * kMs, "策划脚本/~$道具表.xml"},
      {1003 * kMs, "策划脚本/道具表.xml.tmp"},
  };
  world.interruptAt = 5000 * kMs;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_EQ(world.runStarts, (std::vector<std::int64_t>{0}));
}

TEST(WatchLoop, ChangesDuringAnExportGiveOneMoreAfterIt) {
  FakeWorld world;
  world.runLength = 1000 * kMs;
  world.arrivals = {
      {2000 * kMs, "策划脚本/道具表.xml"},
      {2500 * kMs, "策划脚本/技能表.xml"},  // the export begun at 2300 is still going
      {2600 * kMs, "策划脚本/道具表.xml"},
      {3000 * kMs, "工具库文件/LuaConfig.txt"},
  };
  world.interruptAt = 10'000 * kMs;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_EQ(world.runStarts, (std::vector<std::int64_t>{0, 2300 * kMs, 3600 * kMs}));
  EXPECT_EQ(world.lines[4], "[12:00:00] 策划脚本/技能表.xml changed (and 2 more)\n");
}

TEST(WatchLoop, InterruptedDuringAnExportReturnsOnceItEnds) {
  FakeWorld world;
  world.runLength = 1000 * kMs;
  world.arrivals = {{2000 * kMs, "策划脚本/道具表.xml"}, {2400 * kMs, "策划脚本/技能表.xml"}};
  world.interruptAt = 2445 * kMs;  // during the table from 2440 to 2450
  EXPECT_EQ(runWatch(world.hooks()), 0);
  EXPECT_EQ(world.runStarts, (std::vector<std::int64_t>{0, 2300 * kMs}));
  ASSERT_EQ(world.lines.size(), 4u);
  EXPECT_EQ(world.lines[3], "[12:00:00] exported 2 tables, 10 rows, 0 problems in 0.15 s\n");
  EXPECT_EQ(world.waitsAfterInterrupt, 0);
}

TEST(WatchLoop, PrintsTheWatchNotice) {
  FakeWorld world;
  world.notice = "change notification stopped (too many changes at once)";
  world.interruptAt = 2000 * kMs;
  EXPECT_EQ(runWatch(world.hooks()), 0);
  ASSERT_EQ(world.lines.size(), 3u);
  EXPECT_EQ(world.lines[2], "[12:00:00] change notification stopped (too many changes at once)\n");
}

}  // namespace
}  // namespace langexport
