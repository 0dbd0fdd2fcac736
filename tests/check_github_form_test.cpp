// GitHub workflow commands: one line per finding, each escaped character as GitHub reads it.
#include "check/github_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// Base finding for the tests below, which change a field or two of a copy. Row counts from one and
// column from zero, so row 6 with column 0 comes out as A6.
Finding cellFinding() {
  Finding f;
  f.severity = Severity::Error;
  f.code = "key-comma";
  f.message = "the key holds a comma";
  f.file = "策划脚本/items.xml";
  f.sheet = "道具";
  f.hasSheet = true;
  f.row = 6;
  f.column = 0;
  f.xmlLine = 40;
  return f;
}

TEST(GitHubForm, OneCommandPerFinding) {
  // The file property comes from the path argument, not from the finding: the expected text
  // carries "game/", which f.file lacks.
  EXPECT_EQ(githubCommand(cellFinding(), "game/策划脚本/items.xml"),
            "::error file=game/策划脚本/items.xml,line=40,title=道具!A6 key-comma::the key holds a comma\n");
  // With no worksheet set, the title is the code alone, and the line property comes from `line`
  // instead of xmlLine.
  Finding listLine;
  listLine.severity = Severity::Warning;
  listLine.code = "list-line-malformed";
  listLine.message = std::string("m");
  listLine.file = std::string("工具库文件/LuaConfig.txt");
  listLine.line = 7;
  EXPECT_EQ(githubCommand(listLine, listLine.file),
            "::warning file=工具库文件/LuaConfig.txt,line=7,title=list-line-malformed::m\n");
  // An .xlsx finding has no line: the file only.
  Finding zipped = cellFinding();
  zipped.xmlLine = 0;
  EXPECT_EQ(githubCommand(zipped, "a.xlsx"), "::error file=a.xlsx,title=道具!A6 key-comma::the key holds a comma\n");
}

// One case per escaped character, in the message (data) and in the properties.
TEST(GitHubForm, EscapesEachCharacterAsGitHubReadsIt) {
  struct Case {
    const char* name;
    std::string message;
    std::string sheet;
    std::string path;
    std::string expected;
  };
  // Data escapes percent, CR and LF. Properties also escape comma and colon, because those
  // characters separate properties and end the list: "s,t" must become s%2Ct, while "a,b:c" stays
  // as it is in a message.
  const std::vector<Case> cases = {
      {"percent in data", "50% off", "s", "f", "::error file=f,line=40,title=s!A6 key-comma::50%25 off\n"},
      {"carriage return in data", "a\rb", "s", "f", "::error file=f,line=40,title=s!A6 key-comma::a%0Db\n"},
      {"line feed in data", "a\nb", "s", "f", "::error file=f,line=40,title=s!A6 key-comma::a%0Ab\n"},
      {"comma and colon stand in data", "a,b:c", "s", "f", "::error file=f,line=40,title=s!A6 key-comma::a,b:c\n"},
      {"percent in a property", "m", "s%", "f%", "::error file=f%25,line=40,title=s%25!A6 key-comma::m\n"},
      {"carriage return in a property", "m", "s\r", "f\r", "::error file=f%0D,line=40,title=s%0D!A6 key-comma::m\n"},
      {"line feed in a property", "m", "s\n", "f\n", "::error file=f%0A,line=40,title=s%0A!A6 key-comma::m\n"},
      {"comma in a property", "m", "s,t", "f,g", "::error file=f%2Cg,line=40,title=s%2Ct!A6 key-comma::m\n"},
      {"colon in a property", "m", "s:t", "f:g", "::error file=f%3Ag,line=40,title=s%3At!A6 key-comma::m\n"},
  };
  for (const Case& c : cases) {
    Finding f = cellFinding();
    f.message = c.message;
    f.sheet = c.sheet;
    EXPECT_EQ(githubCommand(f, c.path), c.expected) << c.name;
  }
  Finding row = cellFinding();
  // Column -1 means the finding covers a whole row. The place is then written 6:6, and its colon
  // is escaped like other property text, giving 6%3A6.
  row.column = -1;
  EXPECT_EQ(githubCommand(row, "f"), "::error file=f,line=40,title=道具!6%3A6 key-comma::the key holds a comma\n");
}

TEST(GitHubForm, NoticeSaysWhereToSeeThemAll) {
  // The brackets around the hint belong to the language: ASCII ones after a space in English,
  // full-width ones without a space in Chinese.
  EXPECT_EQ(githubNotice(MessageLanguage::English, "1 error, 12 warnings"),
            "::notice::1 error, 12 warnings (`langexport check` lists them all)\n");
  EXPECT_EQ(githubNotice(MessageLanguage::Chinese, "1 个错误，12 个警告"),
            "::notice::1 个错误，12 个警告（`langexport check` 会列出全部问题）\n");
}

}  // namespace
}  // namespace langexport
