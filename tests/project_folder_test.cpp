// Finding the project folder by walking up from the start folder.
#include "app/project_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "tests/support/project_dir.h"

namespace langexport {
namespace {

// The project tree exists only as text in `entries`, so drive and UNC paths can be tested on any
// system.
struct Case {
  const char* name;
  const char* start;
  std::vector<std::string> entries;  // "folder|name" pairs that exist
  std::optional<std::string> expected;
  std::vector<std::string> asked;  // folders asked, in order
};

// A folder holding both trees ends the walk at once. A folder with only one is remembered while
// the walk goes on, and the nearest such folder is the answer if the top is reached without
// finding both. From "/a/b" with one tree there and both at "/", the walk asks "/a/b", "/a" and
// "/", and returns "/".
TEST(ProjectFolder, WalksUpToTheFirstFolderHoldingAProjectTree) {
  const Case cases[] = {
      {"the start folder itself", "/home/a/game", {"/home/a/game|策划脚本", "/home/a/game|工具库文件"}, "/home/a/game",
       {"/home/a/game"}},
      {"one tree: the walk goes on for both", "/home/a/game/", {"/home/a/game|工具库文件"}, "/home/a/game",
       {"/home/a/game", "/home/a", "/home", "/"}},
      {"a backup of the design tree inside it does not win",
       "/g/策划脚本/备份",
       {"/g/策划脚本/备份|策划脚本", "/g|策划脚本", "/g|工具库文件"},
       "/g",
       {"/g/策划脚本/备份", "/g/策划脚本", "/g"}},
      {"sub-folder of the design tree",
       "/home/a/game/策划脚本/界面",
       {"/home/a/game|策划脚本", "/home/a/game|工具库文件"},
       "/home/a/game",
       {"/home/a/game/策划脚本/界面", "/home/a/game/策划脚本", "/home/a/game"}},
      {"from the tools tree",
       "/home/a/game/工具库文件",
       {"/home/a/game|工具库文件", "/home/a/game|策划脚本"},
       "/home/a/game",
       {"/home/a/game/工具库文件", "/home/a/game"}},
      {"nearest with one tree wins when none holds both", "/p/q/r", {"/p/q|策划脚本", "/p|策划脚本"}, "/p/q",
       {"/p/q/r", "/p/q", "/p", "/"}},
      {"outside any project", "/home/a/docs", {}, std::nullopt, {"/home/a/docs", "/home/a", "/home", "/"}},
      {"project at the root", "/x", {"/|工具库文件"}, "/", {"/x", "/"}},
      {"both trees further up", "/a/b", {"/a/b|策划脚本", "/|策划脚本", "/|工具库文件"}, "/", {"/a/b", "/a", "/"}},
      {"root alone", "/", {}, std::nullopt, {"/"}},
      {"drive", "C:/游戏/策划脚本/道具", {"C:/游戏|策划脚本", "C:/游戏|工具库文件"}, "C:/游戏",
       {"C:/游戏/策划脚本/道具", "C:/游戏/策划脚本", "C:/游戏"}},
      {"drive root", "D:/work", {"D:/|策划脚本"}, "D:/", {"D:/work", "D:/"}},
      {"drive, nothing found", "d:/a", {}, std::nullopt, {"d:/a", "d:/"}},
      {"UNC share", "//server/share/game/策划脚本", {"//server/share/game|工具库文件"}, "//server/share/game",
       {"//server/share/game/策划脚本", "//server/share/game", "//server/share"}},
      {"UNC stops at the share", "//server/share/a", {}, std::nullopt, {"//server/share/a", "//server/share"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<std::string> entries(c.entries.begin(), c.entries.end());
    std::vector<std::string> asked;
    auto holds = [&](std::string_view folder, std::string_view name) {
      // A folder may be asked about twice, once for each tree name, so repeats in a row are
      // recorded once. Coming back to a folder later would add it again and fail the comparison.
      if (asked.empty() || asked.back() != folder) asked.emplace_back(folder);
      return entries.count(std::string(folder) + "|" + std::string(name)) > 0;
    };
    EXPECT_EQ(findProjectFolder(c.start, holds), c.expected);
    // The order matters as well as the result: it shows that the walk stops at the first folder
    // with both trees and does not climb above a drive root or a UNC share.
    EXPECT_EQ(asked, c.asked);
  }
}

// Roots such as "/" and "C:/" already end in a slash, so none is added; "/p/q" needs one.
TEST(ProjectFolder, ChildPathNeverDoublesTheSlash) {
  EXPECT_EQ(childPath("/", "a"), "/a");
  EXPECT_EQ(childPath("C:/", "a"), "C:/a");
  EXPECT_EQ(childPath("/p/q", "策划脚本"), "/p/q/策划脚本");
  EXPECT_EQ(childPath("//server/share", "a"), "//server/share/a");
}

TEST(ProjectFolder, FindsTheProjectOnDiskAndMovesThere) {
  testing::ProjectDir dir;
  dir.makeDir("策划脚本/界面/深层");
  dir.makeDir("工具库文件/client_csv_config");
  std::string root = testing::utf8Text(dir.root());
  // Folder paths here use forward slashes, while Windows gives backslashes, so the text is
  // converted before childPath extends it.
  std::replace(root.begin(), root.end(), '\\', '/');

  // Declared outside the block because it is checked again after the block ends.
  std::string startedIn;
  {
    testing::WorkingDir inside(dir.at("策划脚本/界面/深层"));
    ASSERT_TRUE(currentWorkingFolder(startedIn).ok());
    const std::optional<std::string> found = findProjectFolderOnDisk(startedIn);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(folderExists(childPath(*found, "策划脚本")));
    ASSERT_TRUE(changeWorkingFolder(*found).ok());
    std::string now;
    ASSERT_TRUE(currentWorkingFolder(now).ok());
    // The system must report the folder in the same spelling as the search returned it.
    EXPECT_EQ(now, *found);
    // A relative path finds the tools tree only if the working folder really changed.
    EXPECT_TRUE(folderExists("工具库文件/client_csv_config"));
  }
  EXPECT_NE(startedIn.find("策划脚本/界面/深层"), std::string::npos) << startedIn;
  EXPECT_FALSE(folderExists(childPath(root, "策划脚本/界面/none")));
  const Status missing = changeWorkingFolder(childPath(root, "none"));
  EXPECT_TRUE(missing.failed);
  // The error must begin with the call and the path as given; the system's reason after it varies.
  EXPECT_EQ(missing.error.rfind("chdir " + childPath(root, "none") + ": ", 0), 0u) << missing.error;
}

}  // namespace
}  // namespace langexport
