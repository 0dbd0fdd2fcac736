// Where a CI report's paths start: the workspace, else the repository's top folder, else the project.
#include "app/report_root.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace langexport {
namespace {

// Feeds projectPathInRepository a project folder, an optional workspace and a lambda that answers
// from withGit instead of the disk. The result is the project's path below the chosen root, ending
// in a slash, or empty when the two are the same folder.
TEST(ReportRoot, ProjectPathFromTheRepository) {
  struct Case {
    const char* name;
    std::string project;
    std::optional<std::string> workspace;
    std::set<std::string> withGit;  // folders holding ".git"
    std::string expected;
  };
  // A workspace counts only up to a whole folder name: "/w/repository/game" does not lie in
  // "/w/repo", so its path is empty, while "/w/repo/" and "/w/repo" both leave "game/".
  const std::vector<Case> cases = {
      {"the project is the repository", "/w/game", std::nullopt, {"/w/game"}, ""},
      {"the repository above", "/w/repo/game/data", std::nullopt, {"/w/repo"}, "game/data/"},
      {"the nearest repository wins", "/w/repo/game", std::nullopt, {"/w", "/w/repo/game"}, ""},
      {"a repository at the root", "/game", std::nullopt, {"/"}, "game/"},
      {"no repository: the project folder", "/w/game", std::nullopt, {}, ""},
      {"the workspace first", "/w/repo/game", std::string("/w"), {"/w/repo"}, "repo/game/"},
      {"a workspace with a trailing slash", "/w/repo/game", std::string("/w/repo/"), {}, "game/"},
      {"a Windows workspace", "D:/a/repo/game", std::string("D:\\a\\repo"), {}, "game/"},
      {"a workspace the project is outside", "/w/game", std::string("/elsewhere"), {"/w"}, ""},
      {"no half names", "/w/repository/game", std::string("/w/repo"), {}, ""},
      {"a drive's root", "C:/repo/game", std::nullopt, {"C:/"}, "repo/game/"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    const std::string path = projectPathInRepository(c.project, c.workspace, [&](std::string_view folder, std::string_view name) {
      EXPECT_EQ(name, ".git");
      asked.emplace_back(folder);
      // The match is exact, so the search must ask for roots as "/" and "C:/" and for other
      // folders without a trailing slash.
      return c.withGit.count(std::string(folder)) != 0;
    });
    EXPECT_EQ(path, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace langexport
