#include "platform/change_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/project_dir.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::utf8Text;

// Generous: a loaded machine or wine may be slow to tell; nothing here measures speed.
constexpr auto kPatience = std::chrono::seconds(20);

bool sawPath(const std::vector<Change>& seen, const std::string& path) {
  for (const Change& change : seen) {
    if (change.path == path) return true;
  }
  return false;
}

bool saw(const std::vector<Change>& seen, const std::string& path, ChangeKind kind) {
  for (const Change& change : seen) {
    if (change.path == path && change.kind == kind) return true;
  }
  return false;
}

std::string describe(const std::vector<Change>& seen) {
  std::string text;
  for (const Change& change : seen) text += change.path + " " + std::to_string(static_cast<int>(change.kind)) + "\n";
  return text;
}

// The trees of a project: the design tree with its sub-folders, the tool tree alone.
class ChangeWatchTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    testing::makeProjectTrees(dir_);
    dir_.write("策划脚本/道具表.xml", "<Workbook/>");
    options_.root = utf8Text(dir_.root());
    options_.trees = {WatchedTree{"策划脚本", true}, WatchedTree{"工具库文件", false}};
    options_.polling = GetParam();
    options_.pollIntervalMilliseconds = 100;
  }

  Status start() { return startChangeWatch(options_, watch_); }

  // Gathers changes until `done` holds for what was seen so far, or patience runs out.
  void waitFor(const std::function<bool(const std::vector<Change>&)>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!done(seen_) && std::chrono::steady_clock::now() < giveUp) {
      ChangeBatch batch = waitForChanges(watch_, 200);
      if (!batch.notice.empty()) notices_.push_back(batch.notice);
      seen_.insert(seen_.end(), batch.changes.begin(), batch.changes.end());
    }
  }
  void waitForPath(const std::string& path) {
    waitFor([&](const std::vector<Change>& seen) { return sawPath(seen, path); });
    EXPECT_TRUE(sawPath(seen_, path)) << path << " not among:\n" << describe(seen_);
  }

  ProjectDir dir_;
  WatchOptions options_;
  ChangeWatch watch_;
  std::vector<Change> seen_;
  std::vector<std::string> notices_;
};

TEST_P(ChangeWatchTest, SeesWritesRenamesNewFoldersAndRemovals) {
  ASSERT_TRUE(start().ok());
  EXPECT_EQ(isPolling(watch_), GetParam());

  dir_.write("策划脚本/道具表.xml", "<Workbook>changed</Workbook>");
  waitForPath("策划脚本/道具表.xml");
  if (!GetParam()) {
    EXPECT_TRUE(saw(seen_, "策划脚本/道具表.xml", ChangeKind::Written)) << describe(seen_);
  }

  std::filesystem::rename(dir_.at("策划脚本/道具表.xml"), dir_.at("策划脚本/物品表.xml"));
  waitForPath("策划脚本/物品表.xml");
  if (!GetParam()) {
    EXPECT_TRUE(saw(seen_, "策划脚本/物品表.xml", ChangeKind::Renamed)) << describe(seen_);
  }

  // A folder made after the watch began is watched too, and so is a folder inside it.
  dir_.makeDir("策划脚本/新目录/更深");
  dir_.write("策划脚本/新目录/更深/新表.xml", "<Workbook/>");
  waitForPath("策划脚本/新目录/更深/新表.xml");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  seen_.clear();
  dir_.write("策划脚本/新目录/更深/新表.xml", "<Workbook>longer</Workbook>");
  waitForPath("策划脚本/新目录/更深/新表.xml");

  dir_.write("工具库文件/client_csv_config/item_name.csv", "Key,Value\n");
  dir_.write("工具库文件/LuaConfig.txt", "道具表.xml:道具\n");
  waitForPath("工具库文件/LuaConfig.txt");

  std::filesystem::remove(dir_.at("策划脚本/物品表.xml"));
  waitForPath("策划脚本/物品表.xml");
  waitFor([](const std::vector<Change>& seen) { return saw(seen, "策划脚本/物品表.xml", ChangeKind::Removed); });
  EXPECT_TRUE(saw(seen_, "策划脚本/物品表.xml", ChangeKind::Removed)) << describe(seen_);

  // The table folder is below the tool tree, which is watched without its sub-folders.
  for (const Change& change : seen_) {
    EXPECT_FALSE(change.path.starts_with("工具库文件/client_csv_config/")) << change.path;
  }
  EXPECT_TRUE(notices_.empty()) << notices_.front();
}

TEST_P(ChangeWatchTest, QuietFoldersGiveEmptyBatchesAfterTheTimeout) {
  ASSERT_TRUE(start().ok());
  const auto before = std::chrono::steady_clock::now();
  const ChangeBatch batch = waitForChanges(watch_, 300);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250));
  EXPECT_TRUE(batch.changes.empty()) << describe(batch.changes);
  EXPECT_FALSE(batch.interrupted);
}

TEST_P(ChangeWatchTest, ARemovedTreeIsSeenAndScannedFromThen) {
  ASSERT_TRUE(start().ok());
  std::error_code ignored;
  std::filesystem::remove_all(dir_.at("工具库文件"), ignored);
  if (!GetParam() && std::filesystem::exists(dir_.at("工具库文件"))) {
    // Windows may keep a folder that a watch holds open (wine does): then nothing was
    // removed, and the watch simply goes on.
    dir_.write("工具库文件/LuaConfig.txt", "道具表.xml:道具\n");
    waitForPath("工具库文件/LuaConfig.txt");
    return;
  }
  waitForPath("工具库文件");
  waitFor([](const std::vector<Change>& seen) { return saw(seen, "工具库文件", ChangeKind::Removed); });
  if (!GetParam()) {
    // The system cannot watch a folder that is gone: the watch scans from then on, and says so once.
    EXPECT_TRUE(isPolling(watch_));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(notices_[0].starts_with("change notification stopped (")) << notices_[0];
  }
  dir_.write("工具库文件/LuaConfig.txt", "道具表.xml:道具\n");
  waitForPath("工具库文件/LuaConfig.txt");
  EXPECT_LE(notices_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(NotifiedAndScanning, ChangeWatchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Scanning" : "Notified";
                         });

TEST(ChangeWatch, AMissingTreeCannotBeWatched) {
  ProjectDir dir;
  WatchOptions options;
  options.root = utf8Text(dir.root());
  options.trees = {WatchedTree{"策划脚本", true}};
  ChangeWatch watch;
  const Status status = startChangeWatch(options, watch);
  ASSERT_FALSE(status.ok());
  EXPECT_TRUE(status.error.starts_with("watch 策划脚本: ")) << status.error;
  EXPECT_GT(status.error.size(), std::string("watch 策划脚本: ").size());
}

}  // namespace
}  // namespace langexport
