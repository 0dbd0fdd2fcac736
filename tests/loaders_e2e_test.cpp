// The built tool with 0, 1, 2 and 8 loaders (LANGEXPORT_LOADERS) on a project of many
// workbooks of both formats, some broken and one missing: the tables, standard output and
// standard error (after the start line) of the export, of the check and of the watch's
// exports and checks (clock times aside) are the same bytes whatever the count.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "testkit/workbook_xml.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testing::ProjectDir;
using testkit::XmlRow;
using testkit::XmlSheet;

const char* const kTables[] = {"item_name", "item_desc", "skill_text", "ui_text"};

// The bundled example project, and beside its workbooks many more of the same sheets: plain,
// as .xlsx, cut short, and one listed but missing, so that the order of every line counts.
void makeProject(const ProjectDir& dir) {
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
  const std::string items = dir.read("策划脚本/道具表.xml").value_or("");
  ASSERT_FALSE(items.empty());
  std::string list = dir.read("工具库文件/LuaConfig.txt").value_or("");
  for (int k = 0; k < 24; ++k) {
    const std::string name = "更多/道具" + std::to_string(k);
    if (k % 3 == 1) {
      std::vector<XmlRow> rows{XmlRow{{"道具配置"}}, XmlRow{{"id"}, {"名称"}, {"描述"}}, XmlRow{{"int"}, {"string"}, {"string"}}};
      for (int row = 0; row < 40; ++row) {
        rows.push_back(XmlRow{{std::to_string(k * 1000 + row)}, {"名" + std::to_string(row)}, {"描述_x000D_&<" + std::to_string(row)}});
      }
      dir.write("策划脚本/" + name + ".xlsx", testkit::zipArchive(testkit::xlsxTwin({XmlSheet{"道具", rows}})));
      list += name + ".xlsx:道具\n";
    } else {
      dir.write("策划脚本/" + name + ".xml", k % 3 == 2 ? items.substr(0, items.size() * (k % 5 + 2) / 8) : items);
      list += name + ".xml:道具\n";
    }
  }
  list += "更多/不在.xml:道具\n";
  dir.write("工具库文件/LuaConfig.txt", list);
}

std::string afterFirstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

struct Outcome {
  int exportStatus = -1;
  std::string exportOut, exportErr, tables;
  int checkStatus = -1;
  std::string checkOut, checkErr, checkJson;
};

Outcome runWith(const std::string& loaders) {
  ProjectDir dir;
  makeProject(dir);
  testing::setToolEnvironment("LANGEXPORT_LOADERS", loaders);
  Outcome outcome;
  const testing::ToolRun exported = testing::runTool(LANGEXPORT_EXE, dir.root());
  outcome.exportStatus = exported.exitStatus;
  outcome.exportOut = exported.out;
  outcome.exportErr = afterFirstLine(exported.err);
  for (const char* table : kTables) {
    outcome.tables += std::string(table) + ":\n" +
                      dir.read(std::string("工具库文件/client_csv_config/") + table + ".csv").value_or("(none)\n");
  }
  const testing::ToolRun checked = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check"});
  outcome.checkStatus = checked.exitStatus;
  outcome.checkOut = checked.out;
  outcome.checkErr = checked.err;
  outcome.checkJson = testing::runTool(LANGEXPORT_EXE, dir.root(), {"check", "--json"}).out;
  testing::setToolEnvironment("LANGEXPORT_LOADERS", "");
  return outcome;
}

TEST(LoadersEndToEnd, EveryLoaderCountWritesTheSameBytes) {
  const Outcome plain = runWith("0");
  // The project exercises what it should: tables, failures, trace lines, findings.
  ASSERT_NE(plain.tables.find("item_name:\n"), std::string::npos);
  ASSERT_NE(plain.exportOut.find("不在.xml"), std::string::npos) << plain.exportOut;
  ASSERT_NE(plain.exportOut.find("ends in the middle"), std::string::npos) << plain.exportOut;
  ASSERT_FALSE(plain.checkOut.empty());
  ASSERT_FALSE(plain.checkJson.empty());
  for (const std::string loaders : {"1", "2", "8"}) {
    const Outcome run = runWith(loaders);
    EXPECT_EQ(run.exportStatus, plain.exportStatus) << loaders;
    EXPECT_EQ(run.exportOut, plain.exportOut) << loaders;
    EXPECT_EQ(run.exportErr, plain.exportErr) << loaders;
    EXPECT_EQ(run.tables, plain.tables) << loaders;
    EXPECT_EQ(run.checkStatus, plain.checkStatus) << loaders;
    EXPECT_EQ(run.checkOut, plain.checkOut) << loaders;
    EXPECT_EQ(run.checkErr, plain.checkErr) << loaders;
    EXPECT_EQ(run.checkJson, plain.checkJson) << loaders;
  }
}

// Whether `done` holds within a minute, asked every 50 ms.
bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A watch's streams without what differs from run to run: the clock's times, how long an
// export took, and the start line.
// (By hand, not by std::regex, whose inlined matcher GCC 12 warns falsely about in the
// sanitizer build.)
std::string withoutTimes(const std::string& text) {
  const auto digits = [&text](std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at;
  };
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lineStart = at == 0 || text[at - 1] == '\n' ? at : std::string::npos;
    if (lineStart == at && digits(at) == 4 && at + 4 < text.size() && text[at + 4] == '-') {
      out += "<time>";  // the start line: the date and the clock's readings
      at = std::min(text.find('\n', at), text.size());
    } else if (text.compare(at, 1, "[") == 0 && digits(at + 1) == 2 && text.compare(at + 9, 1, "]") == 0) {
      out += "<time>";  // [HH:MM:SS]
      at += 10;
    } else if (text.compare(at, 4, " in ") == 0 && digits(at + 4) > 0 &&
               text.compare(at + 4 + digits(at + 4), 1, ".") == 0) {
      const std::size_t fraction = at + 5 + digits(at + 4);
      if (text.compare(fraction + digits(fraction), 2, " s") == 0) {
        out += "<time>";  // how long an export took
        at = fraction + digits(fraction) + 2;
      } else {
        out += text[at++];
      }
    } else {
      out += text[at++];
    }
  }
  return out;
}

struct WatchOutcome {
  std::string out, err, tables;
};

// The watch's first export and check, then those after one workbook is saved again with a
// text changed.
WatchOutcome watchWith(const std::string& loaders) {
  ProjectDir dir;
  makeProject(dir);
  testing::setToolEnvironment("LANGEXPORT_LOADERS", loaders);
  testing::BackgroundTool tool(LANGEXPORT_EXE, dir.root(), {"watch", "--lang", "en"});
  testing::setToolEnvironment("LANGEXPORT_LOADERS", "");
  EXPECT_EQ(tool.failure(), "");
  const auto runsDone = [&tool](int count) {
    return eventually([&tool, count] {
      return occurrences(tool.err(), "] exported ") >= count && occurrences(tool.out(), " warning") >= count;
    });
  };
  EXPECT_TRUE(runsDone(1)) << loaders << tool.err() << tool.out();
  // A workbook whose table no failed workbook feeds, so that the save reaches it.
  std::string skills = dir.read("策划脚本/技能表.xml").value_or("");
  const std::string before = "寒冰箭";
  const std::size_t at = skills.find(before);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) skills.replace(at, before.size(), "又一次保存");
  // Saved whole at once, as an editor saves (a new file renamed over the old), so that the
  // watch never reads it half written.
  dir.write("策划脚本/3A9F1C20.tmp", skills);
  fs::rename(dir.at("策划脚本/3A9F1C20.tmp"), dir.at("策划脚本/技能表.xml"));
  EXPECT_TRUE(runsDone(2)) << loaders << tool.err() << tool.out();
  if (testing::canInterruptBackgroundTool()) {
    EXPECT_TRUE(tool.interrupt());
    EXPECT_EQ(tool.waitForExit(60000), 0) << loaders << tool.err() << tool.out();
  }
  WatchOutcome outcome{withoutTimes(tool.out()), withoutTimes(tool.err()), ""};
  for (const char* table : kTables) {
    outcome.tables += std::string(table) + ":\n" +
                      dir.read(std::string("工具库文件/client_csv_config/") + table + ".csv").value_or("(none)\n");
  }
  return outcome;
}

TEST(LoadersEndToEnd, EveryLoaderCountWatchesAlike) {
  const WatchOutcome plain = watchWith("1");
  ASSERT_EQ(occurrences(plain.err, "<time> exported "), 2) << plain.err;
  ASSERT_EQ(occurrences(plain.err, " rows<time>; export problems"), 2) << plain.err;
  ASSERT_EQ(plain.err.find("<time> exporting, then watching"), 0u) << plain.err;
  ASSERT_EQ(plain.err.find(" UTC "), std::string::npos) << plain.err;  // the start line
  ASSERT_NE(plain.out.find("不在.xml"), std::string::npos) << plain.out;
  ASSERT_NE(plain.tables.find("又一次保存"), std::string::npos) << plain.err;  // the save was exported
  for (const std::string loaders : {"2", "8"}) {
    const WatchOutcome run = watchWith(loaders);
    EXPECT_EQ(run.out, plain.out) << loaders;
    EXPECT_EQ(run.err, plain.err) << loaders;
    EXPECT_EQ(run.tables, plain.tables) << loaders;
  }
}

// A count the setting does not take leaves the default, which writes the same bytes too.
TEST(LoadersEndToEnd, AnUnreadableCountIsTheDefault) {
  const Outcome plain = runWith("1");
  for (const std::string loaders : {"", "x", "-1", "65", "999"}) {
    const Outcome run = runWith(loaders);
    EXPECT_EQ(run.exportErr, plain.exportErr) << loaders;
    EXPECT_EQ(run.tables, plain.tables) << loaders;
    EXPECT_EQ(run.checkOut, plain.checkOut) << loaders;
  }
}

}  // namespace
}  // namespace langexport
