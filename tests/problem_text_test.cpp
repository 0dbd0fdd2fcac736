/*
 * Pins the exact text problemText builds for a Problem, and whether problemEndsRun says its kind
 * stops the run. The first test uses ordinary names; the second puts control characters into names
 * and expects them escaped in whichever string the text draws on. Whole strings are compared, so a
 * change of wording, prefix or line end fails here.
 */
#include "rules/problem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace langexport {
namespace {

TEST(ProblemText, EachKindAsTheRunPrintsIt) {
  const std::string map = "策划脚本/clientConfig/language.xml";
  struct Case {
    Problem problem;
    std::string text;
    // Goes together with the line end: the texts of kinds that end the run carry no newline, the
    // others finish with one.
    bool endsRun;
  };
  // Kinds differ in which of their two strings they show. MappingWorkbookUndecodable prints only
  // the last one, MappingWorkbookEmpty only the file name, and WorkbookUndecodable puts the name
  // before the reason.
  const std::vector<Case> cases = {
      {{ProblemKind::MappingWorkbookUnreadable, map, "open " + map + ": No such file or directory"},
       "error: open " + map + ": No such file or directory", true},
      {{ProblemKind::MappingWorkbookUndecodable, map, "XML syntax error on line 3: x"},
       "error: XML syntax error on line 3: x", true},
      {{ProblemKind::MappingWorkbookEmpty, map, ""}, "error: " + map + ": the workbook holds no worksheet", true},
      {{ProblemKind::ShortMappingRow, map, "7"}, "error: " + map + ": mapping row 7 has fewer than five cells; skipped\n",
       false},
      {{ProblemKind::WorkbookListUnreadable, "工具库文件/LuaConfig.txt", "read x: y"}, "error: read x: y\n", false},
      {{ProblemKind::WorkbookUnreadable, "策划脚本/a.xml", "open 策划脚本/a.xml: z"}, "error: open 策划脚本/a.xml: z\n",
       false},
      {{ProblemKind::WorkbookUndecodable, "策划脚本/a.xml", "EOF"}, "error: decode 策划脚本/a.xml: EOF\n", false},
      {{ProblemKind::TableNameOutside, "", "../t"},
       "error: table name \"../t\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n", false},
      {{ProblemKind::TableUnopenable, "t.csv", "open t.csv: denied"}, "文件打开失败 open t.csv: denied\n", false},
      {{ProblemKind::TableUnwritable, "t.csv", "write t.csv: full"}, "error: write t.csv: full\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(problemText(c.problem), c.text);
    EXPECT_EQ(problemEndsRun(c.problem.kind), c.endsRun) << c.text;
  }
}

// A name with a line break (Alt+Enter in a mapping cell) or a carriage return (a list saved
// with CRLF line ends) keeps its report on one line; Chinese and code-page bytes stand, nothing is cut.
TEST(ProblemText, NamesFromFilesKeepTheReportOnOneLine) {
  const std::string table = "道具\n名称\x01" + std::string(200, 'x');
  // The line break becomes a backslash and an n, and byte 0x01 the four characters \x01. The long
  // tail of x would show up any length limit.
  const std::string shown = "道具\\n名称\\x01" + std::string(200, 'x');
  // The bytes B5 C0 are not valid UTF-8 and still pass unchanged, while 7F right after them is
  // written as \x7f with a lower-case digit. The TablesKept row has a control character in both of
  // its strings, so escaping only one of them would fail.
  const std::vector<std::pair<Problem, std::string>> cases = {
      {{ProblemKind::TableNameOutside, "", "../" + table}, "error: table name \"../" + shown +
                                                                "\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n"},
      {{ProblemKind::TableUnopenable, "t", "open 工具库文件/client_csv_config/" + table + ".csv: Is a directory"},
       "文件打开失败 open 工具库文件/client_csv_config/" + shown + ".csv: Is a directory\n"},
      {{ProblemKind::TableUnwritable, "t", "write " + table + ": full"}, "error: write " + shown + ": full\n"},
      {{ProblemKind::WorkbookUnreadable, "策划脚本/a\r.xml", "open 策划脚本/a\r.xml: No such file or directory"},
       "error: open 策划脚本/a\\r.xml: No such file or directory\n"},
      {{ProblemKind::WorkbookUndecodable, "策划脚本/\xB5\xC0\x7F.xml", "EOF"}, "error: decode 策划脚本/\xB5\xC0\\x7f.xml: EOF\n"},
      {{ProblemKind::TablesKept, "策划脚本/a\r.xml", "item, " + table},
       "note: the tables that 策划脚本/a\\r.xml feeds keep their old text: item, " + shown + "\n"},
  };
  for (const auto& [problem, text] : cases) EXPECT_EQ(problemText(problem), text);
}

}  // namespace
}  // namespace langexport
