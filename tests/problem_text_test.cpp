#include "rules/problem.h"

#include <gtest/gtest.h>

#include <vector>

namespace langexport {
namespace {

TEST(ProblemText, EachKindAsTheRunPrintsIt) {
  const std::string map = "策划脚本/clientConfig/language.xml";
  struct Case {
    Problem problem;
    std::string text;
    bool endsRun;
  };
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

}  // namespace
}  // namespace langexport
