#include "app/watch_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/project_dir.h"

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
                             "[12:00:00] exported 1 table, 10 rows in 0.05 s; export problems: 0\n",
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
  EXPECT_EQ(world.lines[3], "[12:00:00] exported 2 tables, 10 rows in 0.05 s; export problems: 0\n");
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
  EXPECT_EQ(world.lines[3], "[12:00:00] exported 2 tables, 10 rows in 0.15 s; export problems: 0\n");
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

// The loop on the real system's change watch and clocks; only the interrupt is the test's own,
// since the process-wide one cannot be taken back.
TEST(WatchLoop, ASaveInARealProjectFolderLeadsToAnExport) {
  testing::ProjectDir dir;
  testing::makeProjectTrees(dir);
  dir.write("策划脚本/道具表.xml", "<Workbook/>");
  WatchOptions options = projectWatchOptions();
  options.root = testing::utf8Text(dir.root());
  ChangeWatch watch;
  ASSERT_TRUE(startChangeWatch(options, watch).ok());

  std::atomic<int> runs{0};
  std::atomic<bool> stop{false};
  std::mutex linesMutex;
  std::vector<std::string> lines;
  WatchHooks hooks = systemWatchHooks(watch, [&](const std::function<bool()>&) {
    ++runs;
    return RunSummary{1, 2, 0};
  });
  hooks.interruptRequested = [&] { return stop.load(); };
  hooks.printLine = [&](std::string_view line) {
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.emplace_back(line);
  };
  hooks.idleWaitMilliseconds = 100;
  int status = -1;
  std::thread loop([&] { status = runWatch(hooks); });

  const auto waitUntil = [](const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  waitUntil([&] { return runs.load() >= 1; });
  // A save the way a spreadsheet program makes it: a new file, renamed over the workbook;
  // its lock file and the tables the export writes count for nothing.
  dir.write("策划脚本/~$道具表.xml", "lock");
  dir.write("策划脚本/6F4B3C20", "<Workbook>saved</Workbook>");
  std::filesystem::rename(dir.at("策划脚本/6F4B3C20"), dir.at("策划脚本/道具表.xml"));
  dir.write("工具库文件/client_csv_config/item_name.csv", "Key,Value\n");
  waitUntil([&] { return runs.load() >= 2; });
  stop = true;
  loop.join();

  EXPECT_EQ(status, 0);
  EXPECT_GE(runs.load(), 2);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines[2].find("] 策划脚本/道具表.xml changed") != std::string::npos) << lines[2];
  EXPECT_TRUE(lines[3].find("] exported 1 table, 2 rows in ") != std::string::npos) << lines[3];
}

}  // namespace
}  // namespace langexport
