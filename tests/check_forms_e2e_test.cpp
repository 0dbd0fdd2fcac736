// `langexport check` in the forms CI services read (GitHub workflow commands, SARIF, GitLab
// Code Quality, JUnit XML), its fingerprints and its baseline, run as a CI job runs it in
// scratch project folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/finding_kinds.h"
#include "check/messages.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/shared_corpus.h"
#include "tests/support/workbook_xml.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"
#include "text/escape.h"

namespace langexport {
namespace {

using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;

constexpr MessageLanguage kEn = MessageLanguage::English;
const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kItems = "策划脚本/items.xml";

// Sets or removes a variable of this process's environment, which the tool inherits.
void setVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name, value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

// A project whose check finds two errors and two warnings: a malformed list line (line 2), a
// key with a comma, a key with a space, and a key twice. `extraRow` inserts a sound row
// above the findings.
void writeProject(const ProjectDir& dir, const std::string& below = "", bool extraRow = false) {
  std::vector<std::vector<XmlCell>> rows = {{{"1001"}, {"木剑"}}};
  if (extraRow) rows.push_back({{"999"}, {"新"}});
  rows.insert(rows.end(), {{{"a,b"}, {"x"}}, {{" c"}, {"y"}}, {{"1001"}, {"z"}}});
  dir.makeDir(below + "策划脚本");
  dir.makeDir(below + "工具库文件/client_csv_config");
  dir.write(below + kMap, mappingXml({{"道具", "id", "名称", "item"}}));
  dir.write(below + kList, "items.xml:道具\nbad line\n");
  dir.write(below + kItems, workbookXml({dataSheet("道具", {"id", "名称"}, rows)}));
}

testing::ToolRun check(const ProjectDir& dir, std::vector<std::string> args, const std::string& below = "") {
  args.insert(args.begin(), "check");
  return testing::runTool(LANGEXPORT_EXE, dir.at(below), args);
}

// The environment of a job outside GitHub Actions, whatever runs the tests.
class CheckForms : public ::testing::Test {
 protected:
  void SetUp() override {
    setVariable("GITHUB_ACTIONS", std::nullopt);
    setVariable("GITHUB_WORKSPACE", std::nullopt);
  }
};

std::string githubLines(const std::string& prefix) {
  const std::string items = prefix + kItems;
  return "::error file=" + items + ",line=25,title=道具!A5 key-comma::" + keyCommaMessage(kEn, "a,b") + "\n" +
         "::error file=" + items + ",line=33,title=道具!A7 duplicate-key::" +
         duplicateKeyMessage(kEn, "1001", "item", kItems + ":道具!A4") + "\n" + "::warning file=" + prefix + kList +
         ",line=2,title=list-line-malformed::" + listLineMalformedMessage(kEn, "bad line") + "\n" +
         "::warning file=" + items + ",line=29,title=道具!A6 key-white-space::" + keyWhiteSpaceMessage(kEn, " c") +
         "\n" + "::notice::2 errors, 2 warnings (`langexport check` lists them all)\n";
}

TEST_F(CheckForms, GitHubCommandsErrorsFirstWithCellLines) {
  ProjectDir dir;
  writeProject(dir);
  dir.makeDir(".git");
  const testing::ToolRun run = check(dir, {"--format", "github", "--lang", "en"});
  EXPECT_EQ(run.out, githubLines(""));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 1);
}

// An .xlsx workbook's lines are its parts', not the file's: its findings name the file only.
TEST_F(CheckForms, GitHubNamesAnXlsxFindingsFileOnly) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  dir.makeDir(".git");
  dir.write(kMap, mappingXml({{"道具", "id", "名称", "item"}}));
  dir.write(kList, "items.xlsx:道具\n");
  dir.write("策划脚本/items.xlsx", testkit::zipArchive(testkit::xlsxTwin(
                                     {dataSheet("道具", {"id", "名称"}, {{{"1001"}, {"木剑"}}, {{"a,b"}, {"x"}}})})));
  const testing::ToolRun run = check(dir, {"--format", "github", "--lang", "en"});
  EXPECT_EQ(run.out, "::error file=策划脚本/items.xlsx,title=道具!A5 key-comma::" + keyCommaMessage(kEn, "a,b") +
                         "\n::notice::1 error, 0 warnings (`langexport check` lists them all)\n");
}

TEST_F(CheckForms, GitHubPathsFromTheRepositoryOrTheWorkspace) {
  {
    // A ".git" file (a worktree's) marks the repository's top folder as a folder does.
    ProjectDir dir;
    writeProject(dir, "game/");
    dir.write(".git", "gitdir: elsewhere\n");
    EXPECT_EQ(check(dir, {"--format", "github", "--lang", "en"}, "game").out, githubLines("game/"));
  }
  {
    ProjectDir dir;
    writeProject(dir, "repo/game/");
    dir.makeDir("repo/.git");
    setVariable("GITHUB_WORKSPACE", testing::utf8Text(dir.at("repo")));
    // Inside GitHub Actions the form is github unless another is asked for.
    setVariable("GITHUB_ACTIONS", std::string("true"));
    EXPECT_EQ(check(dir, {"--lang", "en"}, "repo/game").out, githubLines("game/"));
    EXPECT_TRUE(check(dir, {"--lang", "en", "--format", "text"}, "repo/game").out.starts_with("工具库文件/"));
  }
  {
    // No repository above: paths from the project folder.
    ProjectDir dir;
    writeProject(dir);
    setVariable("GITHUB_ACTIONS", std::string("false"));
    const testing::ToolRun run = check(dir, {"--lang", "en"});
    EXPECT_EQ(run.out.rfind("工具库文件/LuaConfig.txt:2: warning:", 0), 0u) << run.out;
  }
}

// The tests below read reports back with Python, as CI services would; Windows builds run
// them under wine, which has no Python: the Linux build checks what both write alike.
#ifdef _WIN32
#define LANGEXPORT_NEEDS_PYTHON() GTEST_SKIP() << "reports are read back with Python on Linux only"
#else
#define LANGEXPORT_NEEDS_PYTHON() (void)0
#endif

// Runs the reader of reports (tests/support/read_report.py) on `report`; its output.
std::string readBack(const ProjectDir& dir, const std::string& mode, const std::string& report,
                     const std::string& schema = "") {
  dir.write("report.out", report);
  const std::filesystem::path file = dir.at("report.out");
  const std::filesystem::path facts = dir.at("facts.txt");
  std::string command = "python3 \"" + std::string(LANGEXPORT_SOURCE_DIR) + "/tests/support/read_report.py\" " + mode;
  if (!schema.empty()) command += " \"" + schema + "\"";
  command += " \"" + file.string() + "\" > \"" + facts.string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return dir.read("facts.txt").value_or("");
}

std::size_t linesOf(const std::string& text, const std::string& start) {
  std::size_t count = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

std::set<std::string> fingerprintsIn(const std::string& facts) {
  std::set<std::string> prints;
  std::istringstream in(facts);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("result ", 0) == 0 || line.rfind("issue ", 0) == 0) {
      const std::size_t last = line.rfind(' ');
      prints.insert(line.rfind("issue ", 0) == 0 ? line.substr(line.rfind(' ', last - 1) + 1, 16)
                                                  : line.substr(last + 1));
    }
  }
  return prints;
}

const std::string kItemsUri = "%E7%AD%96%E5%88%92%E8%84%9A%E6%9C%AC/items.xml";
const std::string kListUri = "%E5%B7%A5%E5%85%B7%E5%BA%93%E6%96%87%E4%BB%B6/LuaConfig.txt";

TEST_F(CheckForms, SarifMatchesTheSchema) {
  LANGEXPORT_NEEDS_PYTHON();
  const std::string schema = std::string(LANGEXPORT_SHARED_DIR) + "/schemas/sarif-schema-2.1.0.json";
  LANGEXPORT_NEED_SHARED(std::filesystem::exists(schema), schema);
  ProjectDir dir;
  writeProject(dir);
  const testing::ToolRun run = check(dir, {"--format", "sarif", "--lang", "en"});
  EXPECT_EQ(run.exitStatus, 1);
  const std::string facts = readBack(dir, "sarif", run.out, schema);
  const std::string head = "runs 1\nrules " + std::to_string(kFindingKindCount) + "\nbase PROJECTROOT\n";
  EXPECT_EQ(facts.substr(0, head.size()), head);
  EXPECT_NE(facts.find("result list-line-malformed warning " + kListUri + " PROJECTROOT 2 - "), std::string::npos)
      << facts;
  EXPECT_NE(facts.find("result key-comma error " + kItemsUri + " PROJECTROOT 25 道具!A5 "), std::string::npos) << facts;
  // As many results as the text form has findings.
  const testing::ToolRun text = check(dir, {"--lang", "en"});
  EXPECT_EQ(linesOf(facts, "result "), linesOf(text.out, "工具库文件/") + linesOf(text.out, "策划脚本/"));
  EXPECT_EQ(linesOf(facts, "result "), 4u);
}

TEST_F(CheckForms, SarifRulesComeFromTheFindingKinds) {
  ProjectDir dir;
  writeProject(dir);
  const std::string out = check(dir, {"--format", "sarif", "--lang", "zh"}).out;
  for (const FindingKind& kind : kAllFindingKinds) {
    // The summary as a JSON string: some name escapes such as \n.
    const std::string rule = "{\"id\":\"" + std::string(kind.code) + "\",\"shortDescription\":{\"text\":" +
                             quoted(kind.summaryChinese, EscapeMode::JsonString) + "},\"defaultConfiguration\":{\"level\":\"" +
                             (kind.severity == Severity::Error ? "error" : "warning") + "\"}}";
    EXPECT_NE(out.find(rule), std::string::npos) << kind.code;
  }
  EXPECT_NE(out.find("\"ruleId\":\"key-comma\",\"ruleIndex\":5,"), std::string::npos);
  EXPECT_NE(out.find("{\"uri\":\"" + kItemsUri + "\",\"uriBaseId\":\"PROJECTROOT\"}"), std::string::npos);
  EXPECT_NE(out.find("\"properties\":{\"errors\":2,\"warnings\":2}}]}\n"), std::string::npos);
}

TEST_F(CheckForms, CodeQualityReadsBack) {
  LANGEXPORT_NEEDS_PYTHON();
  ProjectDir dir;
  writeProject(dir, "game/");
  dir.makeDir(".git");
  const testing::ToolRun run = check(dir, {"--format", "codequality", "--lang", "en"}, "game");
  EXPECT_EQ(run.exitStatus, 1);
  const std::string facts = readBack(dir, "codequality", run.out);
  const std::vector<std::string> expected = {"issue list-line-malformed minor game/" + kList + " 2 ",
                                             "issue key-comma major game/" + kItems + " 25 ",
                                             "issue key-white-space minor game/" + kItems + " 29 ",
                                             "issue duplicate-key major game/" + kItems + " 33 "};
  std::istringstream in(facts);
  for (const std::string& start : expected) {
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << facts;
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(" True")) << line;
  }
  // The same fingerprints as SARIF's.
  EXPECT_EQ(fingerprintsIn(facts).size(), 4u);
  EXPECT_EQ(check(dir, {"--format", "codequality"}, "game/策划脚本").out, run.out);
}

TEST_F(CheckForms, JUnitReadsBack) {
  LANGEXPORT_NEEDS_PYTHON();
  ProjectDir dir;
  writeProject(dir);
  const std::string facts = readBack(dir, "junit", check(dir, {"--format", "junit", "--lang", "en"}).out);
  EXPECT_EQ(facts,
            "suites testsuites 6 2\n"
            "case " + kMap + " checked passed -\n"
            "case " + kItems + " checked passed -\n"
            "case " + kList + " list-line-malformed passed out:1\n"
            "case " + kItems + " key-comma failed:1 error -\n"
            "case " + kItems + " key-white-space passed out:1\n"
            "case " + kItems + " duplicate-key failed:1 error -\n");
  // A project without findings is a passing report.
  ProjectDir sound;
  testing::makeProjectTrees(sound);
  sound.write(kMap, mappingXml({{"道具", "id", "名称", "item"}}));
  sound.write(kList, "items.xml:道具\n");
  sound.write(kItems, workbookXml({dataSheet("道具", {"id", "名称"}, {{{"1"}, {"a"}}})}));
  const testing::ToolRun run = check(sound, {"--format", "junit"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(readBack(sound, "junit", run.out),
            "suites testsuites 2 0\ncase " + kMap + " checked passed -\ncase " + kItems + " checked passed -\n");
}

// The fingerprints a report's text holds, each after `member`.
std::set<std::string> fingerprintsAfter(const std::string& report, const std::string& member) {
  std::set<std::string> prints;
  for (std::size_t at = report.find(member); at != std::string::npos; at = report.find(member, at + 1)) {
    prints.insert(report.substr(at + member.size(), 16));
  }
  return prints;
}

TEST_F(CheckForms, FingerprintsStayWhenARowIsInsertedOrTheLanguageChanges) {
  ProjectDir before;
  writeProject(before);
  ProjectDir after;
  writeProject(after, "", true);
  const std::string member = "\"fingerprint\":\"";
  const std::set<std::string> prints =
      fingerprintsAfter(check(before, {"--format", "codequality", "--lang", "en"}).out, member);
  EXPECT_EQ(prints.size(), 4u);
  const std::string moved = check(after, {"--format", "codequality", "--lang", "zh"}).out;
  EXPECT_NE(moved.find("\"begin\":29"), std::string::npos);  // the key with a comma, a row lower
  EXPECT_EQ(fingerprintsAfter(moved, member), prints);
  // SARIF's are the same.
  EXPECT_EQ(fingerprintsAfter(check(after, {"--format", "sarif"}).out, "\"langexportFingerprint/v1\":\""), prints);
}

TEST_F(CheckForms, BaselineLeavesOutKnownFindings) {
  ProjectDir dir;
  writeProject(dir);
  // Written in Chinese, from a folder below the project: the file is named from there.
  testing::ToolRun run = check(dir, {"--lang", "zh", "--write-baseline", "base.txt"}, "策划脚本");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(linesOf(run.out, "策划脚本/") + linesOf(run.out, "工具库文件/"), 4u);
  const std::string baseline = dir.read("策划脚本/base.txt").value_or("");
  EXPECT_EQ(baseline.rfind("langexport-baseline 1\n", 0), 0u);
  EXPECT_EQ(baseline.size(), 22u + 4 * 17);
  // Read in English: all known.
  run = check(dir, {"--lang", "en", "--baseline", "策划脚本/base.txt"});
  EXPECT_EQ(run.out, "0 errors, 0 warnings, 4 known left out\n");
  EXPECT_EQ(run.exitStatus, 0);
  run = check(dir, {"--json", "--baseline", "策划脚本/base.txt"});
  EXPECT_EQ(run.out, "{\"errors\":0,\"warnings\":0,\"baselined\":4}\n");

  // A new finding is reported, and only it decides the exit status.
  dir.write(kList, "items.xml:道具\nbad line\nanother bad line\n");
  run = check(dir, {"--lang", "zh", "--baseline", "策划脚本/base.txt"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(linesOf(run.out, "工具库文件/LuaConfig.txt:3: warning: "), 1u) << run.out;
  EXPECT_TRUE(run.out.ends_with("0 个错误，1 个警告，已略去 4 个已知问题\n")) << run.out;

  // Both at once: the new file holds every finding, the known ones too.
  run = check(dir, {"--baseline", "策划脚本/base.txt", "--write-baseline", "new.txt", "--format", "sarif"});
  EXPECT_NE(run.out.find("\"properties\":{\"errors\":0,\"warnings\":1,\"baselined\":4}"), std::string::npos);
  EXPECT_EQ(dir.read("new.txt").value_or("").size(), 22u + 5 * 17);
  run = check(dir, {"--baseline", "new.txt", "--format", "github", "--lang", "en"});
  EXPECT_EQ(run.out, "::notice::0 errors, 0 warnings, 5 known left out (`langexport check` lists them all)\n");
}

TEST_F(CheckForms, BaselineThatCannotBeReadStopsTheCheck) {
  ProjectDir dir;
  writeProject(dir);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "b.txt:1: not a baseline: the file is empty"},
      {"langexport-baseline 2\n", "b.txt:1: not a baseline: its first line must be \"langexport-baseline 1\""},
      {"langexport-baseline 1\n0e9fc71115dcf0c9\nnot one\n",
       "b.txt:3: not a fingerprint (16 digits 0-9a-f): \"not one\""},
      {"langexport-baseline 1\n0e9fc71115dcf0c9", "b.txt:2: the last line has no line feed"},
  };
  for (const auto& [text, error] : cases) {
    dir.write("b.txt", text);
    const testing::ToolRun run = check(dir, {"--baseline", "b.txt", "--write-baseline", "w.txt"});
    EXPECT_EQ(run.err, "langexport: " + error + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_FALSE(dir.exists("w.txt"));
  }
  const testing::ToolRun missing = check(dir, {"--baseline", "none.txt"});
  EXPECT_EQ(missing.err.rfind("langexport: none.txt:1: ", 0), 0u) << missing.err;
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.exitStatus, 2);
  // A checkout that turned line ends into CRLF still reads.
  dir.write("b.txt", "langexport-baseline 1\r\n0e9fc71115dcf0c9\r\n");
  const testing::ToolRun crlf = check(dir, {"--baseline", "b.txt", "--lang", "en"});
  EXPECT_TRUE(crlf.out.ends_with("1 error, 2 warnings, 1 known left out\n")) << crlf.out;
}

}  // namespace
}  // namespace langexport
