// The lines that show a table's changes: text lines with texts shortened past 60 columns,
// JSON Lines with whole texts escaped, and the watch's one-line summaries.
#include "diff/change_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

constexpr MessageLanguage kEn = MessageLanguage::English;
constexpr MessageLanguage kZh = MessageLanguage::Chinese;

// Runs tableChange on two whole CSV texts and prints the result. The diff it fills must be handed
// on with the change, as the lines for single keys are written from both. With oldExists false the
// old text stands for a table that is not there yet.
std::string textLines(std::string_view oldText, std::string_view newText, MessageLanguage language = kEn,
                      bool oldExists = true) {
  TableDiff diff;
  const TableChange change = tableChange("item_name", oldExists, oldText, newText, &diff);
  std::string out;
  appendChangeLines(out, change, diff, language);
  return out;
}

// The same path as textLines, but through appendChangeJson, which takes no language: its field
// names and change words are fixed.
std::string jsonLines(std::string_view oldText, std::string_view newText, bool oldExists = true) {
  TableDiff diff;
  const TableChange change = tableChange("item_name", oldExists, oldText, newText, &diff);
  std::string out;
  appendChangeJson(out, change, diff);
  return out;
}

TEST(ChangeLines, EachKindThenTheSummary) {
  EXPECT_EQ(textLines("Key,Value\n1001,木剑\n1002,铁盾\n", "Key,Value\n1001,桃木剑\n1003,卷轴\n"),
            "item_name: ~ \"1001\" \"木剑\" -> \"桃木剑\"\n"
            "item_name: - \"1002\" \"铁盾\"\n"
            "item_name: + \"1003\" \"卷轴\"\n"
            "item_name: +1 -1 ~1\n");
  // Both keys keep their texts and just trade places, so no line for a key is written and one
  // "moved" line stands in for the +0 -0 ~0 counts.
  EXPECT_EQ(textLines("Key,Value\n1,a\n2,b\n", "Key,Value\n2,b\n1,a\n"), "item_name: moved\n");
  EXPECT_EQ(textLines("Key,Value\n1,a\n2,b\n", "Key,Value\n2,b\n1,a\n", kZh), "item_name: 只是行的顺序变了\n");
  // A new table gets its number of keys in a single line, not one + line per key. The next case
  // has one key, for the singular.
  EXPECT_EQ(textLines("", "Key,Value\n1,a\n2,b\n", kEn, false), "item_name: new, 2 keys\n");
  EXPECT_EQ(textLines("", "Key,Value\n1,a\n", kEn, false), "item_name: new, 1 key\n");
  EXPECT_EQ(textLines("", "Key,Value\n1,a\n", kZh, false), "item_name: 新表，1 个键\n");
}

// `text` between double quotes, then `after`.
std::string inQuotes(std::string_view text, std::string_view after = "") {
  // What follows goes outside the closing quote, so a shortened text reads "xxx"… and the ellipsis
  // can't be taken for part of the text.
  std::string out = "\"";
  out.append(text).append("\"").append(after);
  return out;
}

TEST(ChangeLines, TextsPast60ColumnsAreShortenedAndEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::string sixty(60, 'x');
  // Each 剑 takes two columns and three bytes, so 30 of them fill exactly 60 columns with 90 bytes.
  // A limit counted in bytes or in characters would fail these cases.
  const std::string thirtyWide = [] {
    std::string text;
    for (int k = 0; k < 30; ++k) text += "剑";
    return text;
  }();
  // The limit is inclusive: 60 columns stay whole, 61 are cut. With "a" in front of the wide
  // characters, 29 of them reach column 59 and the next would end at 61, so the cut falls after 1
  // + 29 * 3 = 88 bytes and the shown text is one column short of the limit.
  const Case cases[] = {
      {"", "\"\""},
      {sixty, inQuotes(sixty)},
      {sixty + "y", inQuotes(sixty, "…")},
      {thirtyWide, inQuotes(thirtyWide)},  // 60 columns: whole
      {thirtyWide + "a", inQuotes(thirtyWide, "…")},
      {std::string("a").append(thirtyWide), inQuotes(std::string("a").append(thirtyWide, 0, 29 * 3), "…")},  // the wide one crossing 60 goes
      // As the check quotes a cell: controls escaped, quotes and backslashes as they are.
      {"say \"hi\"\t\\", "\"say \"hi\"\\t\\\""},
      {"bad\xFF", "\"bad\\xff\""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendShownText(out, c.text);
    EXPECT_EQ(out, c.shown) << c.text;
  }
  // Keys are shortened alike, and both texts of a change each on their own.
  EXPECT_EQ(textLines("Key,Value\n" + sixty + "k,a\n", "Key,Value\n" + sixty + "k," + sixty + "b\n"),
            "item_name: ~ " + inQuotes(sixty, "… \"a\" -> ") + inQuotes(sixty, "…\nitem_name: +0 -0 ~1\n"));
}

TEST(ChangeLines, JsonHasWholeTextsEscaped) {
  // Well past 60 columns, to show that JSON output does not shorten.
  const std::string longText(100, 'z');
  EXPECT_EQ(jsonLines("Key,Value\n1,a\"b\n2,gone\n", "Key,Value\n1,a\\b\n3,\x01" + longText + "\n"),
            "{\"table\":\"item_name\",\"change\":\"changed\",\"key\":\"1\",\"old\":\"a\\\"b\",\"new\":\"a\\\\b\"}\n"
            "{\"table\":\"item_name\",\"change\":\"removed\",\"key\":\"2\",\"old\":\"gone\"}\n"
            "{\"table\":\"item_name\",\"change\":\"added\",\"key\":\"3\",\"new\":\"\\u0001" + longText + "\"}\n"
            "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":1,\"removed\":1,\"changed\":1}\n");
  // A byte that is not UTF-8 becomes U+FFFD, so that the line stays valid JSON, and the line
  // separator U+2028 is written as an escape.
  EXPECT_EQ(jsonLines("Key,Value\n1,\xFF\n", "Key,Value\n1,\xE2\x80\xA8\n"),
            "{\"table\":\"item_name\",\"change\":\"changed\",\"key\":\"1\",\"old\":\"\xEF\xBF\xBD\",\"new\":\"\\u2028\"}\n"
            "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":0,\"removed\":0,\"changed\":1}\n");
  EXPECT_EQ(jsonLines("Key,Value\n1,a\n2,b\n", "Key,Value\n2,b\n1,a\n"),
            "{\"table\":\"item_name\",\"summary\":\"moved\",\"added\":0,\"removed\":0,\"changed\":0}\n");
  EXPECT_EQ(jsonLines("", "Key,Value\n1,a\n", false), "{\"table\":\"item_name\",\"summary\":\"new\",\"keys\":1}\n");
}

TEST(ChangeLines, CountsAndWatchSummaries) {
  EXPECT_EQ(changedTablesLine(0, kEn), "no table would change\n");
  EXPECT_EQ(changedTablesLine(1, kEn), "1 table would change\n");
  EXPECT_EQ(changedTablesLine(3, kEn), "3 tables would change\n");
  EXPECT_EQ(changedTablesLine(0, kZh), "没有表格会改变\n");
  EXPECT_EQ(changedTablesLine(2, kZh), "2 张表格会改变\n");

  std::vector<TableChange> changes;
  // The fourth value is the one that comes out as +1; the initializers go by position, so a field
  // added to TableChange in between would shift them.
  for (int k = 0; k < 4; ++k) changes.push_back(TableChange{std::string("t").append(std::to_string(k)), false, 0, 1, 0, 0, false});
  // Without a limit all four are listed. A limit of 2 leaves "2 more", and 3 leaves one, counted
  // in Chinese with full-width punctuation.
  EXPECT_EQ(changeSummaries(changes, kEn), "t0 +1 -0 ~0, t1 +1 -0 ~0, t2 +1 -0 ~0, t3 +1 -0 ~0");
  EXPECT_EQ(changeSummaries(changes, kEn, 2), "t0 +1 -0 ~0, t1 +1 -0 ~0 (and 2 more)");
  EXPECT_EQ(changeSummaries(changes, kZh, 3), "t0 +1 -0 ~0，t1 +1 -0 ~0，t2 +1 -0 ~0（另有 1 张表）");
  EXPECT_EQ(changeSummaries({}, kEn), "");
  // A table name typed with Alt+Enter keeps the watch's line one line.
  EXPECT_EQ(changeSummaries({TableChange{"道\n具", false, 0, 1, 0, 0, false}}, kEn), "道\\n具 +1 -0 ~0");
}

}  // namespace
}  // namespace langexport
