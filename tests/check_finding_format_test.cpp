/*
 * Pins the exact text and JSON that findings, summaries and coverage records are printed as, down
 * to the closing line feed. Findings come from at(), which fixes the code and message so that a
 * case varies just the place; the expected strings show how file, sheet, row, column and line join
 * into one location. Further cases cover control characters, singular and plural counts, related
 * cells and coverage per language. The tests share no state, so they can run in any order.
 */
#include "check/finding_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

Finding at(std::string file, std::string sheet, bool hasSheet, std::int64_t row, std::int64_t column,
           std::int64_t line) {
  Finding f;
  f.code = "duplicate-key";
  f.message = "duplicate key \"1001\"";
  f.file = std::move(file);
  f.sheet = std::move(sheet);
  f.hasSheet = hasSheet;
  f.row = row;
  f.column = column;
  f.line = line;
  return f;
}

TEST(FindingFormat, LocationsTextAndJson) {
  struct Case {
    const char* name;
    Finding finding;
    std::string location;
    std::string jsonPlace;  // the members after "file"
  };
  const std::string book = "策划脚本/道具表.xml";
  // Column letters count as A=1 to Z=26 in base 26: index 16383 is the 16384th column, 24*676 +
  // 6*26 + 4, hence X, F, D. A lone row or column is written as a range, 15:15 or C:C, and the
  // JSON has "cell" just when both are given.
  const std::vector<Case> cases = {
      {"whole file", at(book, "", false, 0, -1, 0), book, ""},
      {"list line", at("工具库文件/LuaConfig.txt", "", false, 0, -1, 7), "工具库文件/LuaConfig.txt:7", ",\"line\":7"},
      {"whole sheet", at(book, "道具", true, 0, -1, 0), book + ":道具", ",\"sheet\":\"道具\""},
      {"cell", at(book, "道具", true, 15, 0, 0), book + ":道具!A15",
       ",\"sheet\":\"道具\",\"row\":15,\"column\":\"A\",\"cell\":\"A15\""},
      {"wide cell", at(book, "道具", true, 1, 16383, 0), book + ":道具!XFD1",
       ",\"sheet\":\"道具\",\"row\":1,\"column\":\"XFD\",\"cell\":\"XFD1\""},
      {"whole row", at(book, "道具", true, 15, -1, 0), book + ":道具!15:15", ",\"sheet\":\"道具\",\"row\":15"},
      {"whole column", at(book, "道具", true, 0, 2, 0), book + ":道具!C:C", ",\"sheet\":\"道具\",\"column\":\"C\""},
      {"empty sheet name", at(book, "", true, 2, 1, 0), book + ":!B2",
       ",\"sheet\":\"\",\"row\":2,\"column\":\"B\",\"cell\":\"B2\""},
      {"line feed in sheet name", at(book, "a\nb", true, 0, -1, 0), book + ":a\\nb", ",\"sheet\":\"a\\nb\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatLocation(c.finding), c.location) << c.name;
    EXPECT_EQ(formatFindingLine(c.finding), c.location + ": error: duplicate key \"1001\"\n") << c.name;
    // The file name is spliced in unescaped, so a case's file must hold nothing JSON escapes;
    // Chinese characters pass through as they are.
    EXPECT_EQ(formatFindingJson(c.finding),
              "{\"severity\":\"error\",\"code\":\"duplicate-key\",\"message\":\"duplicate key \\\"1001\\\"\","
              "\"file\":\"" + c.finding.file + "\"" + c.jsonPlace + "}\n")
        << c.name;
  }
}

TEST(FindingFormat, EveryFormIsOneLine) {
  Finding f = at("a\r\nb.xml", "s\x01", true, 3, 4, 0);
  f.severity = Severity::Warning;
  // The two forms differ on 0x7f: the text line writes it as \x7f, while JSON, which requires
  // escapes just for controls below 0x20, keeps the raw byte.
  f.message = "x\ny\x7f";
  EXPECT_EQ(formatFindingLine(f), "a\\r\\nb.xml:s\\x01!E3: warning: x\\ny\\x7f\n");
  EXPECT_EQ(formatFindingJson(f),
            "{\"severity\":\"warning\",\"code\":\"duplicate-key\",\"message\":\"x\\ny\x7f\",\"file\":\"a\\r\\nb.xml\","
            "\"sheet\":\"s\\u0001\",\"row\":3,\"column\":\"E\",\"cell\":\"E3\"}\n");
}

TEST(FindingFormat, Summaries) {
  using L = MessageLanguage;
  // Zero takes the plural, and each noun follows its own count.
  EXPECT_EQ(formatSummaryLine(L::English, 0, 0), "0 errors, 0 warnings\n");
  EXPECT_EQ(formatSummaryLine(L::English, 1, 1), "1 error, 1 warning\n");
  EXPECT_EQ(formatSummaryLine(L::English, 2, 1), "2 errors, 1 warning\n");
  EXPECT_EQ(formatSummaryLine(L::English, 1, 12), "1 error, 12 warnings\n");
  EXPECT_EQ(formatSummaryLine(L::Chinese, 3, 2), "3 个错误，2 个警告\n");
  EXPECT_EQ(formatSummaryLine(L::Chinese, 1, 0), "1 个错误，0 个警告\n");
  EXPECT_EQ(formatSummaryJson(12, 3), "{\"errors\":12,\"warnings\":3}\n");
  EXPECT_STREQ(severityName(Severity::Error), "error");
  EXPECT_STREQ(severityName(Severity::Warning), "warning");
}

}  // namespace
}  // namespace langexport

#include "check/coverage_format.h"

namespace langexport {
namespace {

// Related cells are named in JSON after everything else; the text form leaves them to the message.
TEST(FindingFormat, RelatedCellsInJson) {
  Finding f = at("ui.xml", "界面", true, 12, 2, 0);
  f.related.push_back(RelatedCell{"ui.xml", "界面", 12, 1});
  // The line feed shows that related sheet names are escaped too.
  f.related.push_back(RelatedCell{"ui.xml", "界面\n", 12, 3});
  EXPECT_EQ(formatFindingJson(f),
            "{\"severity\":\"error\",\"code\":\"duplicate-key\",\"message\":\"duplicate key \\\"1001\\\"\",\"file\":\"ui.xml\","
            "\"sheet\":\"界面\",\"row\":12,\"column\":\"C\",\"cell\":\"C12\",\"related\":[{\"file\":\"ui.xml\",\"sheet\":\"界面\","
            "\"cell\":\"B12\"},{\"file\":\"ui.xml\",\"sheet\":\"界面\\n\",\"cell\":\"D12\"}]}\n");
  EXPECT_EQ(formatFindingLine(f), "ui.xml:界面!C12: error: duplicate key \"1001\"\n");
}

TEST(FindingFormat, CoverageLines) {
  // The counts pair with the languages by position, and the last number is the key total: 中文 has
  // 412 of 412, English 409 of 412.
  GroupCoverage coverage{"策划脚本/ui.xml", "界面", {"ui_text", "ui_text_en"}, {"中文", "English\t"}, {412, 409}, 412};
  EXPECT_EQ(formatCoverageLine(coverage), "界面: ui_text, ui_text_en: 中文 412/412, English\\t 409/412\n");
  EXPECT_EQ(formatCoverageJson(coverage),
            "{\"coverage\":{\"file\":\"策划脚本/ui.xml\",\"sheet\":\"界面\",\"tables\":[\"ui_text\",\"ui_text_en\"],"
            "\"languages\":[{\"language\":\"中文\",\"withText\":412,\"keys\":412},"
            "{\"language\":\"English\\t\",\"withText\":409,\"keys\":412}]}}\n");
}

}  // namespace
}  // namespace langexport
