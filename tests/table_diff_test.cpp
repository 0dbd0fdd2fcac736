// Old and new table texts compared key by key: lines split at the first comma, the n-th line
// of a key matched with the n-th, removed lines placed where they stood.
#include "diff/table_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// A change as "+key=new", "-key=old" or "~key=old>new".
std::string shown(const KeyChange& change) {
  const std::string key(change.key);
  switch (change.kind) {
    case KeyChangeKind::Added:
      return "+" + key + "=" + std::string(change.newValue);
    case KeyChangeKind::Removed:
      return "-" + key + "=" + std::string(change.oldValue);
    case KeyChangeKind::Changed:
      // Changed leaves the switch for the return below it, so the function returns a text on every
      // path.
      break;
  }
  return "~" + key + "=" + std::string(change.oldValue) + ">" + std::string(change.newValue);
}

TEST(TableDiff, SplitsLinesAtTheFirstCommaAndSkipsTheHeader) {
  // The header is skipped only as the first line: the second "Key,Value" here is data and comes
  // back as key "Key". The text also ends without a line end, and "last,x" must still be found.
  const std::vector<TableLine> lines = tableLines("Key,Value\na,1,2\nb,\n,lone\nnocomma\nKey,Value\nlast,x");
  // The third field tells whether the line had a comma. It is what keeps "b," (empty value, true)
  // apart from "nocomma" (empty value, false).
  const std::vector<TableLine> expected = {
      {"a", "1,2", true}, {"b", "", true}, {"", "lone", true}, {"nocomma", "", false}, {"Key", "Value", true},
      {"last", "x", true}};
  EXPECT_EQ(lines, expected);
  // Neither an empty text nor a header alone gives a line, so the line end after the header must
  // not start an empty one.
  EXPECT_TRUE(tableLines("").empty());
  EXPECT_TRUE(tableLines("Key,Value\n").empty());
  // A first line that is not the header is a line like any other.
  EXPECT_EQ(tableLines("key,value\n").size(), 1u);
}

TEST(TableDiff, MatchesKeysInOrder) {
  struct Case {
    const char* name;
    std::string oldText;
    std::string newText;
    // Written in the notation of shown and compared in order, so a case also fixes where a removed
    // line is listed among the others.
    std::vector<std::string> changes;
    std::size_t added, removed, changed;
    // Expected true only when line order is the sole difference; a case that also changes a value
    // expects false.
    bool moved;
  };
  const std::string base = "Key,Value\n1001,木剑\n1002,铁盾\n1003,卷轴\n";
  // Lines pair by key and occurrence, not by value. With old 1,a then 1,b and new 1,b then 1,a,
  // the first lines pair as a>b and the second as b>a: two changes and no move. With 1001 present
  // once in the old text and twice in the new, the second has no partner and counts as added.
  const std::vector<Case> cases = {
      {"the same", base, base, {}, 0, 0, 0, false},
      {"one changed", base, "Key,Value\n1001,桃木剑\n1002,铁盾\n1003,卷轴\n", {"~1001=木剑>桃木剑"}, 0, 0, 1, false},
      {"one added at the end", base, base + "1004,刀\n", {"+1004=刀"}, 1, 0, 0, false},
      {"one added in the middle", base, "Key,Value\n1001,木剑\n1005,新\n1002,铁盾\n1003,卷轴\n", {"+1005=新"}, 1, 0, 0,
       false},
      {"one removed: placed where it stood", base, "Key,Value\n1001,木剑\n1003,卷轴\n", {"-1002=铁盾"}, 0, 1, 0, false},
      {"the last removed", base, "Key,Value\n1001,木剑\n1002,铁盾\n", {"-1003=卷轴"}, 0, 1, 0, false},
      {"a key twice: the second line is new", base, base + "1001,金剑\n", {"+1001=金剑"}, 1, 0, 0, false},
      {"a key twice: the first of two changed", "Key,Value\n1,a\n1,b\n", "Key,Value\n1,c\n1,b\n", {"~1=a>c"}, 0, 0, 1,
       false},
      {"a key twice: its lines swapped change both", "Key,Value\n1,a\n1,b\n", "Key,Value\n1,b\n1,a\n",
       {"~1=a>b", "~1=b>a"}, 0, 0, 2, false},
      {"a key twice: the second gone", "Key,Value\n1,a\n2,x\n1,b\n", "Key,Value\n1,a\n2,x\n", {"-1=b"}, 0, 1, 0, false},
      {"lines moved only", base, "Key,Value\n1003,卷轴\n1001,木剑\n1002,铁盾\n", {}, 0, 0, 0, true},
      {"moved and changed: only the change", base, "Key,Value\n1003,卷轴\n1001,木剑\n1002,银盾\n", {"~1002=铁盾>银盾"},
       0, 0, 1, false},
      {"everything new: removed lines first", base, "Key,Value\n2001,a\n",
       {"-1001=木剑", "-1002=铁盾", "-1003=卷轴", "+2001=a"}, 1, 3, 0, false},
      {"one key for another", base, "Key,Value\n1001,木剑\n1005,铁盾\n1003,卷轴\n", {"-1002=铁盾", "+1005=铁盾"}, 1, 1,
       0, false},
      {"a comma added to a line without one", "Key,Value\nk\n", "Key,Value\nk,\n", {"~k=>"}, 0, 0, 1, false},
      {"only the last line end differs", "Key,Value\n1,a", "Key,Value\n1,a\n", {}, 0, 0, 0, false},
      {"from an empty file", "", "Key,Value\n1,a\n", {"+1=a"}, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    const TableDiff diff = diffTables(c.oldText, c.newText);
    std::vector<std::string> changes;
    // Turning each change into text compares kind, key, values and order in one check, and a
    // failure prints them readably.
    for (const KeyChange& change : diff.changes) changes.push_back(shown(change));
    EXPECT_EQ(changes, c.changes) << c.name;
    EXPECT_EQ(diff.added, c.added) << c.name;
    EXPECT_EQ(diff.removed, c.removed) << c.name;
    EXPECT_EQ(diff.changed, c.changed) << c.name;
    EXPECT_EQ(diff.moved, c.moved) << c.name;
  }
}

// Each new line's change is found in one pass: many lines of one key cost no more than many keys.
TEST(TableDiff, ManyLinesOfOneKey) {
  std::string oldText = "Key,Value\n";
  std::string newText = "Key,Value\n";
  for (int k = 0; k < 20000; ++k) {
    oldText += "same," + std::to_string(k) + "\n";
    newText += "same," + std::to_string(k == 7 ? -1 : k) + "\n";
  }
  newText += "same,extra\n";
  const TableDiff diff = diffTables(oldText, newText);
  EXPECT_EQ(diff.changed, 1u);
  EXPECT_EQ(diff.added, 1u);
  EXPECT_EQ(diff.removed, 0u);
}

}  // namespace
}  // namespace langexport
