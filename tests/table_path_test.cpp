/*
 * Checks how a table name becomes a path and back, and separately which names tableNameStaysInside
 * accepts. The path is plain concatenation, so even an empty name gives one.
 */
#include "rules/table_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace langexport {
namespace {

TEST(TablePath, ConcatenatesFolderNameAndExtension) {
  EXPECT_EQ(tablePath("item_cn"), "工具库文件/client_csv_config/item_cn.csv");
  EXPECT_EQ(tablePath("sub/道具"), "工具库文件/client_csv_config/sub/道具.csv");
  EXPECT_EQ(tablePath(""), "工具库文件/client_csv_config/.csv");
  // "a.csv" becomes "a.csv.csv", so the way back must strip one extension and no more.
  for (const char* name : {"item_cn", "sub/道具", "", "a.csv"}) EXPECT_EQ(tableNameOf(tablePath(name)), name);
}

TEST(TablePath, RefusesNamesLeavingTheFolder) {
  // Both slashes separate parts. Dots within a longer name pass ("a..b", "..a"), but "..", ".. "
  // and "..." as whole parts after "sub/" do not. A letter before a colon is refused, while "1:x"
  // passes.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"item", true},          {"", true},            {"sub/item", true},       {"sub\\item", true},
      {"./item", true},        {".hidden", true},     {"a..b", true},           {"..a", true},
      {"a.", true},            {"x/./y", true},       {"../item", false},       {"..\\item", false},
      {"sub/../../x", false},  {"sub\\..", false},    {"..", false},            {"/etc/passwd", false},
      {"\\item", false},       {"\\\\server\\s\\x", false}, {"//server/s/x", false}, {"C:\\x", false},
      {"c:x", false},          {"sub/.. /x", false},  {"sub/.../x", false},     {"1:x", true},
  };
  for (const auto& [tableName, allowed] : cases) EXPECT_EQ(tableNameStaysInside(tableName), allowed) << tableName;
}

}  // namespace
}  // namespace langexport
