// `langexport diff` on the bundled example project, its item workbook saved in either format
// and then edited as a designer edits it: what the next export would change, key by key, as
// text and as JSON; nothing written; and the export then does what the diff said.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testing::ProjectDir;

// Both formats are saved under this same .xml name, so in the Xlsx runs the name does not tell
// what the bytes are.
const std::string kItems = "策划脚本/道具表.xml";
const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kTables = "工具库文件/client_csv_config";

enum class Format { Xml, Xlsx };

struct Item {
  std::string id;
  std::string name;
  std::string quality;
  std::string desc;
};

// The example's items, as its 道具表.xml holds them.
const std::vector<Item> kBaseItems = {
    {"1001", "木剑", "1", "新手用的木头剑。\n攻击+5"},
    {"1002", "铁盾", "2", "坚固的铁盾，格挡时减伤30%"},
    {"1003", "回城卷轴", "1", "读条5秒后回到主城，\n受到攻击会打断。"},
    {"1004", "\"传说\"之刃", "5", "<稀有> 攻击+120 & 暴击+10%"},
};

// The example's mapping rows; the tests add to them.
const std::vector<testing::MappingRow> kMappings = {
    {"道具", "id", "名称", "item_name"}, {"道具", "id", "描述", "item_desc"}, {"技能", "key", "技能名", "skill_text"},
    {"被动技能", "key", "技能名", "skill_text"}, {"界面", "文本键", "中文", "ui_text"}};

// Good for columns 0 to 25, A to Z; the sheets here have four.
std::string columnLetter(std::size_t column) { return std::string(1, static_cast<char>('A' + column)); }

// The worksheet as an .xlsx worksheet part's rows, every text an inline string.
std::string sheetDataOf(const testing::XmlSheet& sheet) {
  std::string data;
  // Row numbers in a worksheet start at 1 and the index at 0, so the second cell of the first row
  // becomes B1.
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::string number = std::to_string(r + 1);
    data += "<row r=\"" + number + "\">";
    for (std::size_t c = 0; c < sheet.rows[r].cells.size(); ++c) {
      data += "<c r=\"" + columnLetter(c) + number + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
              testing::xmlEscape(sheet.rows[r].cells[c].text) + "</t></is></c>";
    }
    data += "</row>";
  }
  return data;
}

// Both formats are made from the same sheet, so they hold the same cells and the tests can expect
// the same output from either.
std::string itemsWorkbook(const std::vector<Item>& items, Format format) {
  std::vector<std::vector<testing::XmlCell>> rows;
  for (const Item& item : items) rows.push_back({{item.id}, {item.name}, {item.quality}, {item.desc}});
  const testing::XmlSheet sheet = testing::dataSheet("道具", {"id", "名称", "品质", "描述"}, rows);
  if (format == Format::Xml) return testing::workbookXml({sheet});
  return testkit::zipArchive(testkit::xlsxItems({testkit::XlsxSheet{"道具", sheetDataOf(sheet)}}));
}

// Every file of the table folder: its bytes and when it was last written.
std::map<std::string, std::pair<std::string, fs::file_time_type>> tableFolder(const ProjectDir& dir) {
  // Sorted by name, so two snapshots compare equal whatever order the directory lists its files
  // in.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::directory_iterator(dir.at(kTables))) {
    const std::string name = testing::utf8Text(entry.path().filename());
    // The time stamp is kept beside the bytes because a file rewritten with the same content would
    // otherwise go unnoticed.
    files[name] = {dir.read(kTables + "/" + name).value_or(""), fs::last_write_time(entry.path())};
  }
  return files;
}

struct Edit {
  const char* name;
  std::optional<std::vector<Item>> items;  // none: the workbook is spoiled halfway
  std::vector<testing::MappingRow> moreMappings;
  std::string text;  // diff --lang en, after the reports
  std::string json;  // diff --json, after the reports
};

std::vector<Edit> edits() {
  std::vector<Item> changed = kBaseItems;
  // Changes the name and nothing else, so item_desc must stay out of the output altogether.
  changed[0].name = "桃木剑";
  std::vector<Item> added = kBaseItems;
  added.push_back({"1005", "金币", "1", "可以买东西"});
  std::vector<Item> removed = kBaseItems;
  removed.erase(removed.begin() + 1);
  std::vector<Item> twice = kBaseItems;
  // Repeats key 1001 with other texts. The expected diff keeps the first line as unchanged and
  // calls the second one added, not changed.
  twice.push_back({"1001", "金剑", "3", "又一把剑"});
  std::vector<Item> moved = kBaseItems;
  // Swaps 1002 and 1003: the same keys and texts in another order, which is expected as "moved"
  // with all counts at zero.
  std::swap(moved[1], moved[2]);
  // Ten characters over the 60 that the expected text output shows before its ellipsis; the JSON
  // must carry all 70.
  const std::string longName(70, 'x');
  std::vector<Item> longText = kBaseItems;
  longText[3].name = longName;
  // Within a case the key lines of a table come first, then its summary, and the total closes the
  // output. The quality column is mapped in the "a new table" case alone, so elsewhere its values
  // appear in no expected line.
  return {
      {"a name changed", changed, {},
       "item_name: ~ \"1001\" \"木剑\" -> \"桃木剑\"\n"
       "item_name: +0 -0 ~1\n"
       "1 table would change\n",
       "{\"table\":\"item_name\",\"change\":\"changed\",\"key\":\"1001\",\"old\":\"木剑\",\"new\":\"桃木剑\"}\n"
       "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":0,\"removed\":0,\"changed\":1}\n"
       "{\"tables\":1,\"problems\":0}\n"},
      {"an item added", added, {},
       "item_name: + \"1005\" \"金币\"\n"
       "item_name: +1 -0 ~0\n"
       "item_desc: + \"1005\" \"可以买东西\"\n"
       "item_desc: +1 -0 ~0\n"
       "2 tables would change\n",
       "{\"table\":\"item_name\",\"change\":\"added\",\"key\":\"1005\",\"new\":\"金币\"}\n"
       "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":1,\"removed\":0,\"changed\":0}\n"
       "{\"table\":\"item_desc\",\"change\":\"added\",\"key\":\"1005\",\"new\":\"可以买东西\"}\n"
       "{\"table\":\"item_desc\",\"summary\":\"changed\",\"added\":1,\"removed\":0,\"changed\":0}\n"
       "{\"tables\":2,\"problems\":0}\n"},
      {"an item removed", removed, {},
       "item_name: - \"1002\" \"铁盾\"\n"
       "item_name: +0 -1 ~0\n"
       "item_desc: - \"1002\" \"坚固的铁盾，格挡时减伤30%\"\n"
       "item_desc: +0 -1 ~0\n"
       "2 tables would change\n",
       "{\"table\":\"item_name\",\"change\":\"removed\",\"key\":\"1002\",\"old\":\"铁盾\"}\n"
       "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":0,\"removed\":1,\"changed\":0}\n"
       "{\"table\":\"item_desc\",\"change\":\"removed\",\"key\":\"1002\",\"old\":\"坚固的铁盾，格挡时减伤30%\"}\n"
       "{\"table\":\"item_desc\",\"summary\":\"changed\",\"added\":0,\"removed\":1,\"changed\":0}\n"
       "{\"tables\":2,\"problems\":0}\n"},
      {"a key twice: its second line is new", twice, {},
       "item_name: + \"1001\" \"金剑\"\n"
       "item_name: +1 -0 ~0\n"
       "item_desc: + \"1001\" \"又一把剑\"\n"
       "item_desc: +1 -0 ~0\n"
       "2 tables would change\n",
       "{\"table\":\"item_name\",\"change\":\"added\",\"key\":\"1001\",\"new\":\"金剑\"}\n"
       "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":1,\"removed\":0,\"changed\":0}\n"
       "{\"table\":\"item_desc\",\"change\":\"added\",\"key\":\"1001\",\"new\":\"又一把剑\"}\n"
       "{\"table\":\"item_desc\",\"summary\":\"changed\",\"added\":1,\"removed\":0,\"changed\":0}\n"
       "{\"tables\":2,\"problems\":0}\n"},
      {"lines moved", moved, {},
       "item_name: moved\n"
       "item_desc: moved\n"
       "2 tables would change\n",
       "{\"table\":\"item_name\",\"summary\":\"moved\",\"added\":0,\"removed\":0,\"changed\":0}\n"
       "{\"table\":\"item_desc\",\"summary\":\"moved\",\"added\":0,\"removed\":0,\"changed\":0}\n"
       "{\"tables\":2,\"problems\":0}\n"},
      {"a new table", kBaseItems, {{"道具", "id", "品质", "item_quality"}},
       "item_quality: new, 4 keys\n"
       "1 table would change\n",
       "{\"table\":\"item_quality\",\"summary\":\"new\",\"keys\":4}\n"
       "{\"tables\":1,\"problems\":0}\n"},
      {"a long name: shortened in text, whole in JSON", longText, {},
       "item_name: ~ \"1004\" \"\"传说\"之刃\" -> \"" + longName.substr(0, 60) + "\"…\n"
       "item_name: +0 -0 ~1\n"
       "1 table would change\n",
       "{\"table\":\"item_name\",\"change\":\"changed\",\"key\":\"1004\",\"old\":\"\\\"传说\\\"之刃\",\"new\":\"" + longName +
           "\"}\n"
           "{\"table\":\"item_name\",\"summary\":\"changed\",\"added\":0,\"removed\":0,\"changed\":1}\n"
           "{\"tables\":1,\"problems\":0}\n"},
      // Its tables keep their old text, as the export's note says: nothing changes.
      {"a workbook that fails to decode", std::nullopt, {}, "no table would change\n",
       "{\"tables\":0,\"problems\":2}\n"},
  };
}

// A report as the diff's JSON carries it: the text without its line end, as a JSON string.
std::string jsonReport(std::string_view text) {
  std::string line = "{\"problem\":\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\"}\n";
}

// The parameter is the format of the item workbook, so the whole list of edits runs once for each.
class DiffEndToEnd : public ::testing::TestWithParam<Format> {};
INSTANTIATE_TEST_SUITE_P(BothFormats, DiffEndToEnd, ::testing::Values(Format::Xml, Format::Xlsx),
                         [](const ::testing::TestParamInfo<Format>& param) { return param.param == Format::Xml ? "Xml" : "Xlsx"; });

// A project exported once with the base items; `edit` then applied.
void prepare(const ProjectDir& dir, Format format, const Edit& edit) {
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
  // The base items are written in the chosen format before the first export, so the later edit
  // changes the content and not the format as well.
  dir.write(kItems, itemsWorkbook(kBaseItems, format));
  const testing::ToolRun first = testing::runTool(LANGEXPORT_EXE, dir.root());
  // A fatal failure leaves just this function; the caller has to wrap the call to stop as well.
  ASSERT_EQ(first.exitStatus, 0) << first.failure << first.out;
  if (edit.items) {
    dir.write(kItems, itemsWorkbook(*edit.items, format));
  } else {
    const std::string whole = itemsWorkbook(kBaseItems, format);
    // Keeps the first three fifths of the bytes, so the workbook loses its end in either format:
    // 1000 bytes become 600.
    dir.write(kItems, whole.substr(0, whole.size() * 3 / 5));
  }
  if (!edit.moreMappings.empty()) {
    // The mapping file is replaced as a whole, so the example's own rows must go in again or their
    // tables would drop out of the mapping.
    std::vector<testing::MappingRow> mappings = kMappings;
    mappings.insert(mappings.end(), edit.moreMappings.begin(), edit.moreMappings.end());
    dir.write(kMap, testing::mappingXml(mappings));
  }
}

TEST_P(DiffEndToEnd, SaysWhatTheExportWouldChangeAndWritesNothing) {
  for (const Edit& edit : edits()) {
    // A new project for each edit, since the export below writes the edit into the tables and
    // would spoil the next case's starting point.
    ProjectDir dir;
    ASSERT_NO_FATAL_FAILURE(prepare(dir, GetParam(), edit));
    // Taken after the first export and before the diffs, so any difference found below comes from
    // the diff commands.
    const auto before = tableFolder(dir);

    const testing::ToolRun text = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--lang", "en"});
    const testing::ToolRun json = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--json"});
    ASSERT_TRUE(text.failure.empty() && json.failure.empty()) << text.failure << json.failure;
    EXPECT_EQ(text.err, "") << edit.name;
    EXPECT_EQ(json.err, "") << edit.name;
    // Not a file more or less, not a byte or a time stamp changed: no new file, no lock.
    EXPECT_EQ(tableFolder(dir), before) << edit.name;

    // The export then reports what the diff reported, and changes what it said.
    const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
    // Changes alone are no error and give 0; a workbook that cannot be decoded gives 1, from the
    // diff just as from the export.
    const int status = edit.items ? 0 : 1;
    EXPECT_EQ(run.exitStatus, status) << edit.name;
    EXPECT_EQ(text.exitStatus, status) << edit.name;
    EXPECT_EQ(json.exitStatus, status) << edit.name;
    // The diff must first print the very reports the export prints, then its own lines. This is
    // why the export runs after both diffs: run first, it would leave them nothing to report as
    // changed.
    EXPECT_EQ(text.out, run.out + edit.text) << edit.name;
    std::string reports;
    // Turns the export's output into one JSON object per line; the piece passed on leaves out the
    // line end and the next one starts just after it.
    for (std::size_t at = 0; at < run.out.size();) {
      const std::size_t end = run.out.find('\n', at);
      reports += jsonReport(std::string_view(run.out).substr(at, end - at));
      at = end + 1;
    }
    EXPECT_EQ(json.out, reports + edit.json) << edit.name;
    // With the export done, a third diff must repeat the reports and find no changes, which shows
    // that the export did what the diff announced.
    const testing::ToolRun after = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--lang", "en"});
    EXPECT_EQ(after.out, run.out + "no table would change\n") << edit.name;
    if (!edit.items) {
      EXPECT_NE(run.out.find("error: decode " + kItems + ": "), std::string::npos) << run.out;
      // For the spoiled workbook even the export must leave the table folder as it was, time
      // stamps included.
      EXPECT_EQ(tableFolder(dir), before) << edit.name;
    }
  }
}

// Runs on a copy of the example with no export before it, so there is nothing old to compare with
// and each table is expected as new with its key count.
TEST(DiffCommand, AProjectNeverExportedHasEveryTableNew) {
  ProjectDir dir;
  fs::copy(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project", dir.root(), fs::copy_options::recursive);
  const testing::ToolRun zh = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--lang", "zh"});
  EXPECT_EQ(zh.exitStatus, 0);
  EXPECT_EQ(zh.out,
            "skill_text: 新表，6 个键\nui_text: 新表，4 个键\nitem_name: 新表，4 个键\nitem_desc: 新表，4 个键\n"
            "4 张表格会改变\n");
  // The diff must leave behind neither the lock file nor a table, even where none exists yet.
  EXPECT_FALSE(dir.exists(kTables + "/.langexport.lock"));
  EXPECT_FALSE(dir.exists(kTables + "/item_name.csv"));
}

TEST(DiffCommand, ReportsThatEndTheExportEndTheDiff) {
  ProjectDir dir;
  // These project trees make the export stop with status 1, and the diff has to stop the same way.
  testing::makeProjectTrees(dir);
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
  const testing::ToolRun text = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(text.exitStatus, 1);
  // No line end, as the export prints it.
  EXPECT_EQ(text.out, run.out);
  EXPECT_EQ(text.err, "");
  const testing::ToolRun json = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--json"});
  EXPECT_EQ(json.exitStatus, 1);
  // One problem and no tables: the report fills the single problem line, and the closing totals
  // are still printed.
  EXPECT_EQ(json.out, jsonReport(run.out) + "{\"tables\":0,\"problems\":1}\n");
}

TEST(DiffCommand, RefusesWhatItDoesNotKnow) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {"diff", "--all"});
  // Status 2 is for a wrong command line, apart from the 1 given for problems in the project. The
  // message goes to the error stream, and normal output stays empty.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "langexport: unknown argument \"--all\" (see langexport --help)\n");
}

}  // namespace
}  // namespace langexport
