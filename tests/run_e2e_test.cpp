// The built tool, run in scratch project folders: tables, both streams and the
// exit status, byte for byte.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/run_lock.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/system_reasons.h"
#include "tests/support/workbook_xml.h"

namespace langexport {
namespace {

using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;
using testing::XmlSheet;

// These paths are relative to the scratch project's root. The expected reports below spell them
// out again as literals, so a change here has to be made there too.
const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kTableDir = "工具库文件/client_csv_config/";

// The name is joined on as it stands: "sub/ok" leads into a subfolder and an empty name gives a
// file called ".csv", which the case with empty mapping texts relies on.
std::string table(const std::string& tableName) { return kTableDir + tableName + ".csv"; }
std::string design(const std::string& name) { return "策划脚本/" + name; }

// Date, time with its fraction (no trailing zero), offset, zone, monotonic part.
const std::regex kStartLine(
    R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(\.\d{0,8}[1-9])? [+-]\d{4} [^ \n]+ m=\+\d+\.\d{9}\n)");

// Splits off the start line, checking its form.
std::string afterStartLine(const std::string& text, const char* name) {
  // Without a line end the whole text is taken as the start line. The pattern demands the final
  // line feed, so such a text fails the check and the rest comes back empty.
  std::size_t end = text.find('\n');
  std::string first = end == std::string::npos ? text : text.substr(0, end + 1);
  EXPECT_TRUE(std::regex_match(first, kStartLine)) << name << ": start line " << first;
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// One run of the tool in a folder of its own: the files are written, prepare changes what plain
// files cannot express, the tool runs, and then the status, both streams and the tables are
// compared.
struct Case {
  const char* name = "";
  std::vector<std::pair<std::string, std::string>> files;  // written before the run
  std::vector<std::pair<std::string, std::optional<std::string>>> tables;  // after it; nullopt: absent
  std::string out;  // standard output
  std::string err;  // standard error after the start line
  int status = 0;
  // The pattern has to match the whole output, not a part of it. It serves reports that carry the
  // XML parser's own wording or a line number that the case does not fix.
  std::string outPattern;  // when set, standard output must match it instead of `out`
  // Runs after the files are written, so it can replace one of them by a pipe, a folder or a link.
  // An empty function means no further setup.
  std::function<bool(const ProjectDir&)> prepare;  // more setup; false skips the case here
  std::vector<std::string> args;
};

// Items: an unmapped notes sheet, then 道具 with a gap before its value column,
// Chinese texts and line breaks in cells.
std::string itemsBook() {
  // The second value of a cell is its one-based column, so {"描述", 5} stands in column E and the
  // trace shows it as 4. Row 2 holds the headers and the data begin in row 4. The row of item_2
  // reaches column E by filling C and D instead, and the row of item_3 has no name cell, which
  // gives the line "item_3,".
  XmlSheet notes{"说明", {{{"这张表不导出"}}, {{"id"}, {"名称"}}, {}, {{"x"}, {"y"}}}};
  XmlSheet items{"道具",
                 {{{"道具表"}},
                  {{"id"}, {"名称"}, {"描述", 5}},
                  {{"int"}, {"string"}, {"string", 5}},
                  {{"item_1"}, {"木剑"}, {"一把\n木头剑", 5}},
                  {{"item_2"}, {"铁盾"}, {"skip"}, {"跳过"}, {"坚固,耐用"}},
                  {{"item_3"}, {"", 3}, {"第一行\r\n第二行", 5}},
                  {},
                  {{"无名", 2}}}};
  return workbookXml({notes, items});
}

std::string skillsBook() {
  return workbookXml({dataSheet("技能", {"id", "名称"}, {{{"skill_1"}, {"火球"}}, {{"skill_2"}, {"冰箭"}}})});
}

std::string oneSheetBook(const std::string& sheet, const std::vector<std::vector<XmlCell>>& data) {
  return workbookXml({dataSheet(sheet, {"id", "名称"}, data)});
}

// A trace line holds the workbook, the sheet, the key header with its zero-based column, the value
// header with its column, and the table name. A header that is not found shows -1.
const std::string kItemsTraces =
    "items.xml 道具 id 0 名称 1 item_cn\n"
    "items.xml 道具 id 0 描述 4 item_desc\n";
// The empty row and the row whose texts stand only in other columns write no line.
const std::string kItemCn = "Key,Value\nitem_1,木剑\nitem_2,铁盾\nitem_3,\n,无名\n";
// Line breaks inside a cell vanish, so "一把\n木头剑" becomes one word. A comma in a value is written
// without quotes: the line of item_2 has two commas.
const std::string kItemDesc = "Key,Value\nitem_1,一把木头剑\nitem_2,坚固,耐用\nitem_3,第一行第二行\n";

// Each row names a sheet, its key header, its value header and the table. One sheet may feed
// several tables, and its trace lines follow the order of the rows here.
std::vector<testing::MappingRow> standardMapping() {
  return {{"道具", "id", "名称", "item_cn"}, {"道具", "id", "描述", "item_desc"}, {"技能", "id", "名称", "skill_cn"}};
}

std::vector<std::pair<std::string, std::string>> standardFiles() {
  return {{kMap, mappingXml(standardMapping())},
          {kList, "items.xml:道具\r\nsub/skills.xml:技能\r\n"},
          {design("items.xml"), itemsBook()},
          {design("sub/skills.xml"), skillsBook()}};
}

// The files are written in order, so a path given again in `more` overwrites the standard file of
// that name. This is how a case swaps just the mapping workbook, the list or one data workbook.
std::vector<std::pair<std::string, std::string>> plus(std::vector<std::pair<std::string, std::string>> files,
                                                      const std::vector<std::pair<std::string, std::string>>& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

// A named pipe where the file `relative` was, as a generator feeding the tool would put
// there; false where the system has no such pipes (Windows).
bool pipeInPlaceOf(const ProjectDir& dir, const std::string& relative) {
#ifdef _WIN32
  (void)dir;
  (void)relative;
  return false;
#else
  const std::string path = testing::utf8Text(dir.at(relative));
  // mkfifo fails when the path already exists, so the standard file has to go first. Nothing ever
  // writes to the pipe: a tool that opened it for plain reading would hang, and the case with it.
  std::filesystem::remove(dir.at(relative));
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

bool removeTableFolder(const ProjectDir& dir) {
  // This removes an empty folder only and throws for one with contents, so a case that uses it
  // must not write any table beforehand.
  std::filesystem::remove(dir.at(kTableDir));
  return true;
}

// Builds a case from its parts and appends it. The returned reference holds only until the next
// call, since push_back may move the vector's elements.
Case& add(std::vector<Case>& all, const char* name, std::vector<std::pair<std::string, std::string>> files,
          std::vector<std::pair<std::string, std::optional<std::string>>> tables, std::string out, std::string err,
          int status, std::string outPattern = "", std::function<bool(const ProjectDir&)> prepare = {}) {
  Case c;
  c.name = name;
  c.files = std::move(files);
  c.tables = std::move(tables);
  c.out = std::move(out);
  c.err = std::move(err);
  c.status = status;
  c.outPattern = std::move(outPattern);
  c.prepare = std::move(prepare);
  all.push_back(std::move(c));
  return all.back();
}

// The cases do not depend on each other or on their order, as each runs in a fresh project. Most
// start from standardFiles() and change one thing through plus().
std::vector<Case> cases() {
  const std::string mapNoRows = mappingXml({});
  const std::string traceSkills = "sub/skills.xml 技能 id 0 名称 1 skill_cn\n";
  const std::string skillCn = "Key,Value\nskill_1,火球\nskill_2,冰箭\n";
  std::vector<Case> all;

  // The trace lines go to standard error and standard output stays empty. Workbooks come in byte
  // order of their names, items.xml before sub/skills.xml, and within one the mapping's order
  // holds.
  add(all, "main path", standardFiles(),
                 {{table("item_cn"), kItemCn}, {table("item_desc"), kItemDesc}, {table("skill_cn"), skillCn}},
                 "", kItemsTraces + traceSkills, 0);

  add(all, "no mapping workbook: report without line end, status 1", {{kList, "items.xml:道具\n"}},
                 {{table("item_cn"), std::nullopt}},
                 "error: open 策划脚本/clientConfig/language.xml: No such file or directory", "", 1);
  // There is no workbook list here either, yet only the mapping workbook is reported: it is read
  // first, and its failure ends the run.
  add(all, "mapping workbook not well-formed", {{kMap, "<?xml version=\"1.0\"?>\n<Workbook><Worksheet></Workbook>"}},
                 {}, "", "", 1, R"(error: XML syntax error on line 2: [^\n]+)");
  add(all, "mapping workbook empty", {{kMap, ""}}, {}, "error: EOF", "", 1);
  add(all, "mapping workbook a folder", {}, {},
      "error: read 策划脚本/clientConfig/language.xml: not a regular file (a pipe, device or folder)", "", 1, "",
      [](const ProjectDir& dir) { dir.makeDir(kMap); return true; });
  add(all, "mapping workbook a pipe: reported, not waited on", standardFiles(), {},
      "error: read 策划脚本/clientConfig/language.xml: not a regular file (a pipe, device or folder)", "", 1, "",
      [](const ProjectDir& dir) { return pipeInPlaceOf(dir, kMap); });
  add(all, "mapping workbook without worksheet",
                 {{kMap, "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"/>\n"},
                  {kList, "items.xml:道具\n"}},
                 {}, "error: 策划脚本/clientConfig/language.xml: the workbook holds no worksheet", "", 1);

  {
    // Rows 1 to 3 are the heading, so the mapping starts at row 4. Row 5 has three cells and is
    // reported; row 6 is empty and row 7 holds only empty texts, so both are passed over. Row 8
    // reaches the fifth column through its index of 3 but has four cells, and it is the cells that
    // count.
    XmlSheet map{"language",
                 {{{"title"}}, {{"id"}, {"sheet"}, {"key"}, {"value"}, {"file"}}, {},
                  {{"1"}, {"技能"}, {"id"}, {"名称"}, {"skill_cn"}},
                  {{"2"}, {"道具"}, {"id"}},
                  {},
                  {{""}, {""}},
                  {{"3"}, {"道具", 3}, {"id"}, {"名称"}}}};
    add(all, "short mapping rows reported unless blank",
                   plus(standardFiles(), {{kMap, workbookXml({map})}}),
                   {{table("skill_cn"), skillCn}, {table("item_cn"), std::nullopt}},
                   "error: 策划脚本/clientConfig/language.xml: mapping row 5 has fewer than five cells; skipped\n"
                   "error: 策划脚本/clientConfig/language.xml: mapping row 8 has fewer than five cells; skipped\n",
                   traceSkills, 1);
  }

  // A table is touched only when a mapping for it is met in a workbook. With no mapping the old
  // item_cn stays byte for byte, and the run still counts as a success.
  add(all, "mapping workbook of three rows selects nothing",
                 plus(standardFiles(), {{kMap, mapNoRows}, {table("item_cn"), "old\n"}}),
                 {{table("item_cn"), "old\n"}}, "", "", 0);
  {
    // Notepad's encodings: with a UTF-8 mark and as "Unicode" the list reads as ever; as GBK
    // it is named, and no table is touched.
    const std::string utf16 = "\xFF\xFE" + std::string("s\0u\0b\0/\0s\0k\0i\0l\0l\0s\0.\0x\0m\0l\0:\0\x80\x62\xFD\x80\r\0\n\0", 38);
    add(all, "workbook list with a UTF-8 mark",
        plus(standardFiles(), {{kList, "\xEF\xBB\xBFsub/skills.xml:技能\r\n"}}), {{table("skill_cn"), skillCn}}, "",
        traceSkills, 0);
    add(all, "workbook list in UTF-16", plus(standardFiles(), {{kList, utf16}}), {{table("skill_cn"), skillCn}}, "",
        traceSkills, 0);
    add(all, "workbook list in GBK",
        plus(standardFiles(), {{kList, "sub/skills.xml:\xBC\xBC\xC4\xDC\r\n"}, {table("skill_cn"), "old\n"}}),
        {{table("skill_cn"), "old\n"}},
        "error: 工具库文件/LuaConfig.txt: line 1 is not UTF-8 text (it looks like GBK); save it as UTF-8 and run "
        "again (nothing was exported)\n",
        "", 1);
  }
  // Reports about the list end with a line feed, while a failure to read the mapping workbook is
  // printed without one. The expected texts keep that difference.
  add(all, "workbook list a pipe: reported, not waited on", plus(standardFiles(), {{table("item_cn"), "old\n"}}),
      {{table("item_cn"), "old\n"}},
      "error: read 工具库文件/LuaConfig.txt: not a regular file (a pipe, device or folder)\n", "", 1, "",
      [](const ProjectDir& dir) { return pipeInPlaceOf(dir, kList); });
  add(all, "missing workbook list",
                 {{kMap, mappingXml(standardMapping())}, {design("items.xml"), itemsBook()}, {table("item_cn"), "old\n"}},
                 {{table("item_cn"), "old\n"}},
                 "error: open 工具库文件/LuaConfig.txt: No such file or directory\n", "", 1);
  // An empty list is no error: nothing is selected, so no table is made, none is cut back and the
  // status is 0.
  add(all, "empty workbook list", plus(standardFiles(), {{kList, ""}, {table("item_cn"), "old\n"}}),
                 {{table("item_cn"), "old\n"}, {table("skill_cn"), std::nullopt}}, "", "", 0);
  // The name before the colon is kept with its blank, so "items.xml " fails to open. A third field
  // is ignored, a sheet without a mapping selects nothing, and a line without a colon is passed
  // over in silence. Only sub/skills.xml is left to export.
  add(all, "workbook list lines: extra fields, unmapped sheets, untrimmed names",
                 plus(standardFiles(), {{kList, "items.xml :道具\nsub/skills.xml:技能:whatever\nitems.xml:没有这张表\nno colon\n"}}),
                 {{table("skill_cn"), skillCn}, {table("item_cn"), std::nullopt}},
                 "error: open 策划脚本/items.xml : No such file or directory\n", traceSkills, 1, "",
                 // Where the system drops a name's trailing blanks (Windows), "items.xml " is items.xml.
                 [](const ProjectDir& dir) { return !dir.exists(design("items.xml ")); });
  // The sheet in a list line only decides whether the workbook is opened: 技能 is mapped, so
  // items.xml is. What is exported then depends on the sheets it really holds, here 道具, and
  // skill_cn is never made.
  add(all, "mapped sheets are exported even when the list names another",
                 plus(standardFiles(), {{kList, "items.xml:技能\n"}}),
                 {{table("item_cn"), kItemCn}, {table("item_desc"), kItemDesc}, {table("skill_cn"), std::nullopt}},
                 "", kItemsTraces, 0);
  // other.xml is opened because 道具 is mapped, but its only sheet is 无关. No mapping is met, so
  // neither a trace line nor an empty item_cn appears.
  add(all, "selected workbook without mapped sheet leaves no trace",
                 plus(standardFiles(), {{kList, "other.xml:道具\n"}, {design("other.xml"), oneSheetBook("无关", {{{"a"}, {"b"}}})}}),
                 {{table("item_cn"), std::nullopt}}, "", "", 0);

  // A workbook that cannot be opened costs only its own tables. The others are exported, and the
  // status of 1 still tells the caller that something is missing.
  add(all, "missing data workbook reported once, run goes on",
                 plus(standardFiles(), {{kList, "items.xml:道具\nmissing.xml:技能\n"}}),
                 {{table("item_cn"), kItemCn}},
                 "error: open 策划脚本/missing.xml: No such file or directory\n", kItemsTraces, 1);
  add(all, "data workbook a folder", plus(standardFiles(), {{kList, "dir.xml:道具\n"}}), {},
      "error: read 策划脚本/dir.xml: not a regular file (a pipe, device or folder)\n", "", 1, "",
      [](const ProjectDir& dir) { dir.makeDir(design("dir.xml")); return true; });
  add(all, "data workbook a pipe: reported in its turn, not waited on, the others exported", standardFiles(),
      {{table("skill_cn"), skillCn}, {table("item_cn"), std::nullopt}},
      "error: read 策划脚本/items.xml: not a regular file (a pipe, device or folder)\n", traceSkills, 1, "",
      [](const ProjectDir& dir) { return pipeInPlaceOf(dir, design("items.xml")); });
  {
    // Cut in the middle of a character of cell B5, as a read during a save may find it.
    std::string cut = itemsBook();
    // find gives the byte offset of 铁, which takes three bytes in UTF-8, so one byte of it is kept
    // and the text ends inside a character.
    cut.resize(cut.find("铁盾") + 1);
    // The error is expected on the last line of what is left, counted from 1, hence the number of
    // line feeds plus one.
    const std::string line = std::to_string(std::count(cut.begin(), cut.end(), '\n') + 1);
    add(all, "data workbook cut short: said so, located to the cell",
        plus(standardFiles(), {{kList, "items.xml:道具\n"}, {design("items.xml"), cut}}), {},
        "error: decode 策划脚本/items.xml: XML syntax error on line " + line +
            ": the file ends in the middle of the XML (perhaps it is still being saved: save it again and run "
            "again) (at 道具!B5)\n",
        "", 1);
  }
  {
    std::string broken = skillsBook();
    // The new sheet goes in before the closing tag of the workbook, after the whole 技能 sheet, and
    // </Dat> does not match <Data>. Decoding therefore stops only once 技能 is complete: skill_cn is
    // written, and the broken 道具 sheet leaves no item_cn.
    broken.replace(broken.rfind("</Workbook>"), std::string::npos,
                   "<Worksheet ss:Name=\"道具\"><Table><Row><Cell><Data>x</Dat></Cell></Row></Table></Worksheet></Workbook>");
    add(all, "undecodable data workbook: reported, complete sheets still exported",
                   plus(standardFiles(), {{kList, "sub/skills.xml:技能\n"}, {design("sub/skills.xml"), broken}}),
                   {{table("skill_cn"), skillCn}, {table("item_cn"), std::nullopt}}, "", traceSkills, 1,
                   R"(error: decode 策划脚本/sub/skills\.xml: XML syntax error on line \d+: [^\n]+\n)");
  }

  {
    // The report says where in the workbook decoding stopped, and keeps to one line.
    std::string badIndex = itemsBook();
    // With an unreadable index the cell's column is unknown, so the place is given as the whole
    // row, 道具!5:5, where a known cell would read 道具!B5. The tab in the value must show up as a
    // backslash and a t.
    badIndex.replace(badIndex.find("<Cell><Data ss:Type=\"String\">item_2"), 5, "<Cell ss:Index=\"\tx\">");
    add(all, "undecodable data workbook: located in Excel's terms, one line",
        plus(standardFiles(), {{kList, "items.xml:道具\n"}, {design("items.xml"), badIndex}}), {}, "", "", 1,
        R"(error: decode 策划脚本/items\.xml: XML syntax error on line \d+: invalid Index "\\tx" \(at 道具!5:5\)\n)");
    std::string badText = itemsBook();
    // The eight bytes replaced are the two angle brackets and two characters of three bytes each.
    // The entity is not defined, so the error arises inside the text of a cell whose row and
    // column are known.
    badText.replace(badText.find(">铁盾<"), 8, ">&bad;<");
    add(all, "undecodable cell text: located to the cell",
        plus(standardFiles(), {{kList, "items.xml:道具\n"}, {design("items.xml"), badText}}), {}, "", "", 1,
        R"(error: decode 策划脚本/items\.xml: XML syntax error on line \d+: [^\n]+ \(at 道具!B5\)\n)");
    // The content decides the format, not the name: the file is still called items.xml, yet the
    // report comes from reading it as a zip archive.
    add(all, "a data workbook whose bytes are a zip archive is read as .xlsx, whatever its name",
        plus(standardFiles(), {{kList, "items.xml:道具\n"}, {design("items.xml"), std::string("PK\x03\x04zz", 6)}}), {},
        "error: decode 策划脚本/items.xml: the zip archive has no end record (the file is cut short or damaged)\n",
        "", 1);
    add(all, "an .xls workbook is told to be saved as .xlsx or XML Spreadsheet 2003",
        plus(standardFiles(), {{kList, "items.xml:道具\n"},
                               {design("items.xml"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)}}),
        {}, "", "", 1,
        R"(error: decode 策划脚本/items\.xml: XML syntax error on line 1: [^\n]*; the file is an OLE compound file \(an \.xls workbook, or an \.xlsx saved with a password\): save it again as \.xlsx or XML Spreadsheet 2003\n)");
    add(all, "mapping workbook in another encoding: the diagnosis ends the reason",
        {{kMap, "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Workbook/>"}}, {},
        "error: XML syntax error on line 1: encoding \"GB2312\" is not UTF-8; the file is text declared in the "
        "encoding \"GB2312\": save it again as XML Spreadsheet 2003",
        "", 1, R"(error: XML syntax error on line 1: [^\n]*; the file is text declared in the encoding "GB2312": save it again as XML Spreadsheet 2003)");
  }
  {
    // Excel leaves blank rows out and numbers the next one; the report names the row Excel shows.
    XmlSheet map{"language",
                 {{{"title"}}, {{"id"}, {"sheet"}, {"key"}, {"value"}, {"file"}}, {}, testing::atRow(9, {{"1"}, {"技能"}, {"id"}})}};
    // By position the short row is the fourth of the sheet, but its explicit number is 9. A report
    // that counted rows would send the user to the wrong place.
    const std::string xml = workbookXml({map});
    add(all, "short mapping row named by Excel's row number", plus(standardFiles(), {{kMap, xml}}), {},
        "error: 策划脚本/clientConfig/language.xml: mapping row 9 has fewer than five cells; skipped\n", "", 1);
  }

  // Each mapping makes its own attempt to open its table, so one missing folder gives three
  // reports. The rows are lost, but the workbooks are still walked and traced.
  add(all, "table folder missing: open failure per mapping, trace lines still printed", standardFiles(), {},
                 "文件打开失败 open 工具库文件/client_csv_config/item_cn.csv: No such file or directory\n"
                 "文件打开失败 open 工具库文件/client_csv_config/item_desc.csv: No such file or directory\n"
                 "文件打开失败 open 工具库文件/client_csv_config/skill_cn.csv: No such file or directory\n",
                 kItemsTraces + traceSkills, 1, "", removeTableFolder);

  // A link at a table's path is replaced by the table, never written through (here to a
  // device that fails every write).
  add(all, "a link at a table's path is replaced", plus(standardFiles(), {{kList, "sub/skills.xml:技能\n"}}),
                 {{table("skill_cn"), skillCn}}, "", traceSkills, 0, "",
                 [](const ProjectDir& dir) {
                   std::error_code error;
                   // Where there is no such device the case is skipped, as is done below when the
                   // system refuses to create the link: the error_code overload reports that
                   // instead of throwing.
                   if (!std::filesystem::exists("/dev/full")) return false;
                   std::filesystem::create_symlink("/dev/full", dir.at(table("skill_cn")), error);
                   return !error;
                 });

  {
    // A backslash counts as a separator and a drive letter as an absolute path on every system, so
    // a mapping is refused or accepted alike everywhere. In "sub\..\..\escape" the first step up
    // cancels "sub" and the second leaves the folder. "sub/ok" shows that subfolders remain
    // allowed.
    const std::vector<testing::MappingRow> refused = {{"技能", "id", "名称", "../escape"},
                                                      {"技能", "id", "名称", "sub\\..\\..\\escape"},
                                                      {"技能", "id", "名称", "/tmp/langexport-escape"},
                                                      {"技能", "id", "名称", "C:\\escape"},
                                                      {"技能", "id", "名称", "sub/ok"}};
    // The .keep file is there to create the folder "sub": a table is not opened in a folder that
    // does not exist.
    auto files = plus(standardFiles(), {{kMap, mappingXml(refused)}, {kList, "sub/skills.xml:技能\n"},
                                        {kTableDir + "sub/.keep", ""}});
    // Refused tables still get their trace lines, with the name as it was written. The absent
    // escape.csv lies next to the table folder, where "../escape" would have put it.
    add(all, "table names leading out of the folder are refused", files,
                   {{"工具库文件/escape.csv", std::nullopt}, {table("sub/ok"), skillCn}},
                   "error: table name \"../escape\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n"
                   "error: table name \"sub\\..\\..\\escape\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n"
                   "error: table name \"/tmp/langexport-escape\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n"
                   "error: table name \"C:\\escape\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n",
                   "sub/skills.xml 技能 id 0 名称 1 ../escape\n"
                   "sub/skills.xml 技能 id 0 名称 1 sub\\..\\..\\escape\n"
                   "sub/skills.xml 技能 id 0 名称 1 /tmp/langexport-escape\n"
                   "sub/skills.xml 技能 id 0 名称 1 C:\\escape\n"
                   "sub/skills.xml 技能 id 0 名称 1 sub/ok\n",
                   1);
  }

  // "t" and "./t" are one file. If they were taken for two, the second would replace the first or
  // repeat the header; instead its lines follow. The second mapping swaps the columns, so its
  // lines read value, key.
  add(all, "two texts naming one table: second appends",
                 plus(standardFiles(), {{kMap, mappingXml({{"技能", "id", "名称", "t"}, {"技能", "名称", "id", "./t"}})},
                                        {kList, "sub/skills.xml:技能\n"}, {table("t"), "old\n"}}),
                 {{table("t"), "Key,Value\nskill_1,火球\nskill_2,冰箭\n火球,skill_1\n冰箭,skill_2\n"}}, "",
                 "sub/skills.xml 技能 id 0 名称 1 t\nsub/skills.xml 技能 名称 1 id 0 ./t\n", 0);
  // The expected trace cuts the last nine bytes off traceSkills, "skill_cn" and its line feed, and
  // puts "all" in their place. A renamed table in that constant would need another count.
  add(all, "one table for two mappings: one header, lines in run order",
                 plus(standardFiles(), {{kMap, mappingXml({{"道具", "id", "名称", "all"}, {"技能", "id", "名称", "all"}})}}),
                 {{table("all"), "Key,Value\nitem_1,木剑\nitem_2,铁盾\nitem_3,\n,无名\nskill_1,火球\nskill_2,冰箭\n"}}, "",
                 "items.xml 道具 id 0 名称 1 all\n" + traceSkills.substr(0, traceSkills.size() - 9) + "all\n", 0);
  // The sheet has its headers but no data, and meeting the mapping is enough to cut the old
  // skill_cn back to the header line. item_cn belongs to a workbook that the list does not select,
  // so it is kept.
  add(all, "earlier table cut back even without data rows; tables not met left alone",
                 plus(standardFiles(), {{kList, "sub/skills.xml:技能\n"}, {design("sub/skills.xml"), oneSheetBook("技能", {})},
                                        {table("skill_cn"), "Key,Value\nold,line\n"}, {table("item_cn"), "keep\n"}}),
                 {{table("skill_cn"), "Key,Value\n"}, {table("item_cn"), "keep\n"}}, "", traceSkills, 0);
  // Both "\n" and "\r\n" are removed from keys and values, but a carriage return alone is not a
  // line break here: the key "e\r" reaches the table unchanged.
  add(all, "key line breaks removed like the value's",
                 plus(standardFiles(), {{kList, "sub/skills.xml:技能\n"},
                                        {design("sub/skills.xml"), oneSheetBook("技能", {{{"a\nb"}, {"c\r\nd"}}, {{"e\r"}, {"f"}}})}}),
                 {{table("skill_cn"), "Key,Value\nab,cd\ne\r,f\n"}}, "", traceSkills, 0);
  // One sheet has a single row and the other none, so neither has the second row with the headers.
  // Both columns are traced as -1, the tables get only their header line, and the status stays 0.
  add(all, "mapped sheets without header row: -1, no lines, no report",
                 plus(standardFiles(), {{kList, "sub/skills.xml:技能\nitems.xml:道具\n"},
                                        {design("sub/skills.xml"), workbookXml({{"技能", {{{"only row"}}}}})},
                                        {design("items.xml"), workbookXml({{"道具", {}}})}}),
                 {{table("skill_cn"), "Key,Value\n"}, {table("item_cn"), "Key,Value\n"}}, "",
                 "items.xml 道具 id -1 名称 -1 item_cn\nitems.xml 道具 id -1 描述 -1 item_desc\n"
                 "sub/skills.xml 技能 id -1 名称 -1 skill_cn\n",
                 0);
  {
    auto files = plus(standardFiles(), {{kMap, mappingXml({{"技能", "id", "名称", "all"}})},
                                        {kList, "b.xml:技能\n道具.xml:技能\nB.xml:技能\na.xml:技能\n"}});
    for (const char* name : {"b.xml", "道具.xml", "B.xml", "a.xml"}) {
      // Each workbook's one key is its own file name, so the lines of the shared table record the
      // order of the visits. Capitals sort before small letters and Chinese names after all ASCII
      // ones, whatever the order in the list.
      files.push_back({design(name), oneSheetBook("技能", {{{name}, {"v"}}})});
    }
    add(all, "workbooks visited in byte order", files,
                   {{table("all"), "Key,Value\nB.xml,v\na.xml,v\nb.xml,v\n道具.xml,v\n"}}, "",
                   "B.xml 技能 id 0 名称 1 all\na.xml 技能 id 0 名称 1 all\nb.xml 技能 id 0 名称 1 all\n"
                   "道具.xml 技能 id 0 名称 1 all\n",
                   0, "",
                   // Where the file system ignores case (Windows), B.xml has overwritten b.xml.
                   [](const ProjectDir& dir) { return dir.read(design("b.xml")) != dir.read(design("B.xml")); });
  }
  // An empty key header is not found, so its column is -1 and each key is empty. The trace keeps
  // the empty texts, hence the two blanks after 技能 and the one before the line end.
  add(all, "empty texts and missing headers in the trace line",
                 plus(standardFiles(), {{kMap, mappingXml({{"技能", "", "名称", ""}})}, {kList, "sub/skills.xml:技能\n"}}),
                 {{table(""), "Key,Value\n,火球\n,冰箭\n"}}, "", "sub/skills.xml 技能  -1 名称 1 \n", 0);
  return all;
}

// A failed ASSERT leaves only this function, so the loop in the test goes on with the next case.
// When the tool could not be run, its status and streams say nothing and are not compared.
void check(const Case& c, const testing::ToolRun& run, const ProjectDir& dir) {
  ASSERT_TRUE(run.failure.empty()) << c.name << ": " << run.failure;
  EXPECT_EQ(run.exitStatus, c.status) << c.name;
  if (c.outPattern.empty()) {
    // The wording of system errors differs between platforms, so it is brought to the POSIX form
    // that the expected texts use. The pattern branch matches the raw output, so a pattern should
    // not contain such a reason.
    EXPECT_EQ(testing::withPosixReasons(run.out), c.out) << c.name;
  } else {
    EXPECT_TRUE(std::regex_match(run.out, std::regex(c.outPattern))) << c.name << ": " << run.out;
  }
  EXPECT_EQ(afterStartLine(run.err, c.name), c.err) << c.name;
  // read gives an optional, so an expected nullopt demands that the file is absent, while an empty
  // string would demand an empty file.
  for (const auto& [path, bytes] : c.tables) EXPECT_EQ(dir.read(path), bytes) << c.name << ": " << path;
}

TEST(RunEndToEnd, Cases) {
  for (const Case& c : cases()) {
    // A new folder for each case keeps the tables of one from satisfying the checks of another.
    ProjectDir dir;
    testing::makeProjectTrees(dir);
    for (const auto& [path, bytes] : c.files) dir.write(path, bytes);
    if (c.prepare && !c.prepare(dir)) {
      // The skip is only printed, because GTEST_SKIP would return from the whole test and drop the
      // cases that follow.
      std::cout << "skipped here: " << c.name << "\n";
      continue;
    }
    check(c, testing::runTool(LANGEXPORT_EXE, dir.root(), c.args), dir);
  }
}

TEST(RunEndToEnd, StreamsInterleaveInPrintOrder) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  for (const auto& [path, bytes] : standardFiles()) dir.write(path, bytes);
  removeTableFolder(dir);
  // The last argument puts both streams into run.out. Each failure must come before the trace line
  // of its own mapping; output held back in a buffer would show up later and break this order.
  testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {}, true);
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(afterStartLine(testing::withPosixReasons(run.out), "merged"),
            "文件打开失败 open 工具库文件/client_csv_config/item_cn.csv: No such file or directory\n"
            "items.xml 道具 id 0 名称 1 item_cn\n"
            "文件打开失败 open 工具库文件/client_csv_config/item_desc.csv: No such file or directory\n"
            "items.xml 道具 id 0 描述 4 item_desc\n"
            "文件打开失败 open 工具库文件/client_csv_config/skill_cn.csv: No such file or directory\n"
            "sub/skills.xml 技能 id 0 名称 1 skill_cn\n");
}

// Names from the mapping workbook and the list with line breaks and carriage returns (Alt+Enter
// in a cell, a list saved with CRLF line ends): every report of the run, the check and its JSON
// form stays one line, the names whole; the trace line shows the name as it is.
TEST(RunEndToEnd, NamesWithLineBreaksKeepEveryReportOnOneLine) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  const std::string longName = std::string(100, 'x');
  // Four ways to carry a control character or a long name: a table in a missing folder, one that
  // leads outside, a plain one, and one with a tab, the U+0085 line break and 100 more letters, to
  // show that reports are not shortened.
  dir.write(kMap, mappingXml({{"道具", "id", "名称", "sub/道\n具"}, {"道具", "id", "名称", "../出\r\n去"},
                              {"道具", "id", "名称", "item"}, {"道具", "id", "名称", "item\t\u0085" + longName}}));
  dir.write(kList, "items.xml:道具\nmissing\r.xml:道具\n");
  dir.write(design("items.xml"), oneSheetBook("道具", {{{"k"}, {"v"}}}));
  const testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root(), {});
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  // Each line a whole report (Windows refuses some of these names, and says so on a line of its own).
  ASSERT_TRUE(run.out.ends_with("\n")) << run.out;
  std::size_t lines = 0;
  // This ends only because the output is known to end with a line feed: find would otherwise give
  // npos, and npos + 1 is 0, which starts the walk over again.
  for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1, ++lines) {
    const std::string_view line = std::string_view(run.out).substr(at);
    // A name printed raw would break its report in two, and the second half would begin with
    // neither of these words.
    EXPECT_TRUE(line.starts_with("error: ") || line.starts_with("文件打开失败 ")) << run.out;
  }
  EXPECT_GE(lines, 3u) << run.out;
  for (const char* raw : {"\r", "\t", "\u0085"}) EXPECT_EQ(run.out.find(raw), std::string::npos) << run.out;
  // The control characters are expected as escapes, a backslash and a letter. Two of the texts
  // stop after the colon, where the system's own reason follows.
  for (const char* shown : {"文件打开失败 open 工具库文件/client_csv_config/sub/道\\n具.csv: ",
                            "error: table name \"../出\\r\\n去\" leads outside 工具库文件/client_csv_config/; its rows are dropped\n",
                            "error: open 策划脚本/missing\\r.xml: "}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  }
  // All four mappings are traced, also the refused one and the one whose table could not be
  // opened, and here the names keep their real line breaks.
  EXPECT_EQ(afterStartLine(run.err, "names"),
            "items.xml 道具 id 0 名称 1 sub/道\n具\n"
            "items.xml 道具 id 0 名称 1 ../出\r\n去\n"
            "items.xml 道具 id 0 名称 1 item\n"
            "items.xml 道具 id 0 名称 1 item\t\u0085" + longName + "\n");
  EXPECT_EQ(run.exitStatus, 1);
  for (const char* language : {"en", "zh"}) {
    for (const bool json : {false, true}) {
      std::vector<std::string> args = {"check", "--lang", language};
      if (json) args.emplace_back("--json");
      const testing::ToolRun check = testing::runTool(LANGEXPORT_EXE, dir.root(), args);
      ASSERT_TRUE(check.failure.empty()) << check.failure;
      SCOPED_TRACE(check.out);
      EXPECT_EQ(check.out.find('\r'), std::string::npos);
      EXPECT_EQ(check.out.find('\t'), std::string::npos);
      // One line a finding (the three table names and the missing workbook) and the counts.
      EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 5);
      // In JSON the backslash of the escape is itself escaped, so the two characters \n of the
      // plain report become \\n. Likewise the quote after a name gets a backslash in the check of
      // the long name below.
      EXPECT_NE(check.out.find(json ? "sub/道\\\\n具" : "\"sub/道\\n具\""), std::string::npos);
      EXPECT_NE(check.out.find(json ? "missing\\\\r.xml" : "missing\\r.xml"), std::string::npos);
      EXPECT_NE(check.out.find(longName + (json ? "\\\"" : "\"")), std::string::npos);  // not cut
    }
  }
}

// Table names that spell one folder several ways (and, where the system ignores letter
// case, in two cases): a killed run's leftovers in it are swept once, before any new file is
// made, and every table is replaced; nothing of the tool's is left in the table folder.
TEST(RunEndToEnd, OneFolderSpelledManyWaysCommitsEveryTable) {
  // The prefixes "./" and none mean the table folder itself, and "sub/./", "sub/" and "./sub/" all
  // mean its subfolder. Sweeping once for each spelling could delete new files that another table
  // is still waiting to commit.
  std::vector<std::string> names = {"./x", "y", "sub/./t", "sub/u", "./sub/v"};
#ifdef _WIN32
  names.insert(names.end(), {"UI/menu", "ui/dialog"});
#endif
  std::vector<testing::MappingRow> mapping;
  // The sheet has one data row with the key "k". The loop gives each table a column of its own
  // with the value "v " and its name, so the contents show which mapping wrote the file.
  std::vector<std::vector<XmlCell>> rows = {{{"k"}}};
  std::vector<std::string> headers = {"id"};
  for (const std::string& name : names) {
    headers.push_back("text " + name);
    mapping.push_back({"表", "id", "text " + name, name});
    rows[0].push_back({"v " + name});
  }
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  dir.makeDir(kTableDir + "sub");
  dir.makeDir(kTableDir + "UI");
  dir.write(kMap, mappingXml(mapping));
  dir.write(kList, "book.xml:表\n");
  dir.write(design("book.xml"), workbookXml({dataSheet("表", headers, rows)}));
  dir.write(table("y"), "Key,Value\nold\n");
  // The leftovers lie in both the table folder and its subfolder, so a sweep of only one of them
  // fails the final check.
  dir.write(kTableDir + ".langexport-0-1.new", "a killed run's");
  dir.write(kTableDir + "sub/.langexport-3-1.new", "a killed run's");
  testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out, "");
  for (const std::string& name : names) EXPECT_EQ(dir.read(table(name)), "Key,Value\nk,v " + name + "\n") << name;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at(kTableDir))) {
    const std::string name = testing::utf8Text(entry.path().filename());
    // Collects whatever is not a table, at any depth. A leftover, a new file that was not renamed
    // and a forgotten lock file would all show up here by name.
    if (entry.is_regular_file() && !name.ends_with(".csv")) left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{});
}

// A run while another holds the lock waits, saying once what it waits on, then exports; the
// lock file goes with the last run.
TEST(RunEndToEnd, ARunWaitsForTheLockAndLeavesNoLockFile) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  for (const auto& [path, bytes] : standardFiles()) dir.write(path, bytes);
  const std::string lockPath = kTableDir + ".langexport.lock";
  RunLock held;
  bool busy = false;
  // The test takes the lock with the tool's own function, so both sides agree on the file and the
  // way it is held. held() is checked too, since the rest proves nothing unless the lock is really
  // taken.
  ASSERT_TRUE(tryTakeRunLock(testing::utf8Text(dir.at(lockPath)), held, busy).ok());
  ASSERT_TRUE(held.held());
  // The tool has to run in the background: a call that returned only after its exit would never
  // let the test reach the release.
  testing::BackgroundTool tool(LANGEXPORT_EXE, dir.root(), {});
  ASSERT_EQ(tool.failure(), "");
  const std::string waiting =
      "waiting for another export of this project to finish (it holds " + lockPath + ")\n";
  // Polls every 50 ms for at most 30 seconds and stops as soon as the message appears, so a slow
  // machine does not fail the test and a quick one does not wait.
  for (int tries = 0; tries < 600 && tool.err().find(waiting) == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(tool.err().find(waiting), std::string::npos) << tool.err();
  // The message alone would not prove that the run is waiting; the absent table shows that nothing
  // has been exported so far.
  EXPECT_FALSE(dir.exists(table("item_cn")));
  // This must come before the wait below, or the tool would sit on the lock until the two minutes
  // run out.
  releaseRunLock(held);
  EXPECT_EQ(tool.waitForExit(120000), std::optional<int>(0)) << tool.out();
  EXPECT_EQ(dir.read(table("item_cn")), kItemCn);
  EXPECT_FALSE(dir.exists(lockPath));
}

TEST(RunEndToEnd, BundledExample) {
  const std::filesystem::path example = testing::utf8Path(LANGEXPORT_SOURCE_DIR) / "examples" / "project";
  ProjectDir dir;
  // The run writes tables into its project, so it works on a copy and the example in the source
  // tree stays as it is.
  std::filesystem::copy(example, dir.root(), std::filesystem::copy_options::recursive);
  testing::ToolRun run = testing::runTool(LANGEXPORT_EXE, dir.root());
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "");
  // Byte order again puts 技能表 before 界面 and 道具表 last. The sheets 技能 and 被动技能 of one workbook feed
  // the same table.
  EXPECT_EQ(afterStartLine(run.err, "example"),
            "技能表.xml 技能 key 0 技能名 2 skill_text\n"
            "技能表.xml 被动技能 key 0 技能名 2 skill_text\n"
            "界面/界面文本.xml 界面 文本键 0 中文 1 ui_text\n"
            "道具表.xml 道具 id 0 名称 1 item_name\n"
            "道具表.xml 道具 id 0 描述 4 item_desc\n");
  // Quotes in a value are written as they are, neither doubled nor wrapped in further quotes.
  EXPECT_EQ(dir.read(table("item_name")), "Key,Value\n1001,木剑\n1002,铁盾\n1003,回城卷轴\n1004,\"传说\"之刃\n");
  EXPECT_EQ(dir.read(table("item_desc")),
            "Key,Value\n1001,新手用的木头剑。攻击+5\n1002,坚固的铁盾，格挡时减伤30%\n"
            "1003,读条5秒后回到主城，受到攻击会打断。\n1004,<稀有> 攻击+120 & 暴击+10%\n");
  // Keys without a text keep their line with an empty value, and the lines of the second sheet
  // follow those of the first under a single header.
  EXPECT_EQ(dir.read(table("skill_text")),
            "Key,Value\nskill_fireball,火球术\nskill_frost,寒冰箭\nskill_heal,\nskill_blink,\n"
            "passive_armor,坚韧\npassive_swift,迅捷\n");
  EXPECT_EQ(dir.read(table("ui_text")),
            "Key,Value\nui_start,开始游戏\nui_quit,退出\nui_tip_login,登录失败，请检查网络后重试。\nui_confirm,确定\n");
}

}  // namespace
}  // namespace langexport
