// The built tool on small files that stand for huge or self-repeating workbooks: each case
// is made here by a generator of deflated repeats (no stored megabytes) and run in a child
// held to a hard address-space limit and a time limit, and each ends in its report or its
// tables, never in an abort. The Release build runs them full size under the limits; a
// sanitizer build, a debug build and Windows (wine) run a tenth-size version without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "project/memory_budget.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"
#include "testkit/deflate_repeat.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testkit::RepeatedText;
using testkit::ZipItem;

constexpr unsigned long long kMiB = 1024ull * 1024;
// For workbooks that keep hundreds of megabytes of text: far under four times their budget.
constexpr unsigned long long kAddressSpace = 4 * 512 * kMiB;
// Four times the budget of a run whose workbooks keep next to nothing.
constexpr unsigned long long kLittleKept = 4 * memoryBudgetBytes(0);
constexpr unsigned int kSeconds = 20;
// A part read through its window while it inflates: four times 64 MiB.
constexpr unsigned long long kWindowedAddressSpace = 4 * 64 * kMiB;
// Workbooks whose rows and cells hold almost no text: their empty rows and cells cost no record
// and their part is read through its window, so they need no more than a windowed part.
constexpr unsigned long long kEmptyRowsAndCells = kWindowedAddressSpace;

const std::string kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kTable = "工具库文件/client_csv_config/item.csv";
const std::string kOld = "Key,Value\nold,text\n";

// Whether the cases run full size under the limits here, and if not, why.
bool fullSize(std::string& why) {
#ifdef NDEBUG
  return testing::canLimitTool(why);
#else
  why = "a debug build";
  return false;
#endif
}

std::uint64_t scaled(std::uint64_t full) {
  std::string why;
  return fullSize(why) ? full : full / 10;
}

// The project: one mapping (worksheet 道具, id -> 名称, table item) and the workbook list.
void writeProject(const ProjectDir& dir, const std::string& list) {
  testing::makeProjectTrees(dir);
  dir.write("策划脚本/clientConfig/language.xml", testing::mappingXml({{"道具", "id", "名称", "item"}}));
  dir.write("工具库文件/LuaConfig.txt", list);
  dir.write(kTable, kOld);
}

// The layout's first rows (title, header, types) and one data row, as a worksheet's XML.
const std::string kHeadRows =
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>说明</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>id</t></is></c><c r=\"B2\" t=\"inlineStr\"><is><t>名称</t></is></c>"
    "</row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>string</t></is></c></row>";
const std::string kDataRow =
    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>1</t></is></c><c r=\"B4\" t=\"inlineStr\"><is><t>木剑</t></is>"
    "</c></row>";

std::string worksheetStart() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" + kNs + "\">";
}

// The workbook part and its relationships for worksheets named by `sheets` (name, target
// under xl/), each with a relationship of its own.
std::vector<ZipItem> workbookParts(const std::vector<std::pair<std::string, std::string>>& sheets,
                                   const std::string& sharedStringsTarget = "") {
  std::string workbook = "<workbook xmlns=\"" + kNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const std::string id = std::to_string(k + 1);
    workbook += "<sheet name=\"" + sheets[k].first + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
    rels += "<Relationship Id=\"rId" + id + "\" Type=\"" + kRelNs + "/worksheet\" Target=\"" + sheets[k].second + "\"/>";
  }
  if (!sharedStringsTarget.empty()) {
    rels += "<Relationship Id=\"rS\" Type=\"" + kRelNs + "/sharedStrings\" Target=\"" + sharedStringsTarget + "\"/>";
  }
  return {testkit::zipItem("xl/workbook.xml", workbook + "</sheets></workbook>"),
          testkit::zipItem("xl/_rels/workbook.xml.rels", rels + "</Relationships>")};
}

// A workbook of one worksheet 道具 whose part is `text`.
std::string oneSheetWorkbook(const RepeatedText& text) {
  std::vector<ZipItem> items = workbookParts({{"道具", "worksheets/sheet1.xml"}});
  items.push_back(testkit::repeatedItem("xl/worksheets/sheet1.xml", text));
  return testkit::zipArchive(items);
}

struct Outcome {
  std::string out;
  int exitStatus = -1;
  std::string table;
};

// Where LANGEXPORT_KEEP_HOSTILE names a folder, each case's project is copied there before it
// runs (for measuring the tool on them by hand), one folder a case.
void keepForMeasuring(const ProjectDir& dir) {
  const char* keep = std::getenv("LANGEXPORT_KEEP_HOSTILE");
  if (keep == nullptr || *keep == '\0') return;
  static int kept = 0;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path to =
      std::filesystem::path(keep) / (std::string(test->name()) + "-" + std::to_string(kept++));
  std::filesystem::create_directories(to);
  std::filesystem::copy(dir.root(), to, std::filesystem::copy_options::recursive);
}

Outcome runOn(const ProjectDir& dir, unsigned long long addressSpace = kAddressSpace) {
  keepForMeasuring(dir);
  std::string why;
  const testing::ToolRun run = fullSize(why) ? testing::runToolWithin(LANGEXPORT_EXE, dir.root(), {}, {addressSpace, kSeconds})
                                             : testing::runTool(LANGEXPORT_EXE, dir.root());
  EXPECT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_NE(run.exitStatus, -1) << "killed or aborted: " << run.err;
  return Outcome{run.out, run.exitStatus, dir.read(kTable).value_or("")};
}

const std::string kDecode = "error: decode 策划脚本/";

// "S<k>", a worksheet's name (built apart: GCC 12 warns falsely on "S" + std::to_string(k)).
std::string sheetCalled(std::uint64_t k) {
  std::string name = "S";
  name += std::to_string(k);
  return name;
}

// The note after a workbook that yielded nothing.
std::string keptBy(const std::string& workbook) {
  return "note: the tables that 策划脚本/" + workbook + " feeds keep their old text: " + kTable + "\n";
}

void sayHowItRuns() {
  std::string why;
  if (!fullSize(why)) std::printf("tenth-size cases without limits here (%s)\n", why.c_str());
}

TEST(HostileWorkbooks, ManyEmptyRowsEndAtTheLastRow) {
  sayHowItRuns();
  // 170 M empty rows in one part of about 1 GiB.
  ProjectDir dir;
  writeProject(dir, "rows.xlsx:道具\n");
  dir.write("策划脚本/rows.xlsx", oneSheetWorkbook({worksheetStart() + "<sheetData>" + kHeadRows, "<row/>",
                                                      scaled(170'000'000), "</sheetData></worksheet>"}));
  const Outcome o = runOn(dir, kEmptyRowsAndCells);
  EXPECT_EQ(o.exitStatus, 1);
  EXPECT_EQ(o.out, kDecode + "rows.xlsx: xl/worksheets/sheet1.xml line 2: row 1048577 is past a worksheet's last row "
                            "(1048576) (in worksheet 道具)\n" + keptBy("rows.xlsx"));
  EXPECT_EQ(o.table, kOld);
}

TEST(HostileWorkbooks, ManyCellsInOneRowEndAtTheLastColumn) {
  // 30 M cells in one row; and rows of 16,384 empty styled cells, as many as fit the part.
  for (const std::string& cell : {std::string("<c><v>1</v></c>"), std::string("<c s=\"1\"/>")}) {
    ProjectDir dir;
    writeProject(dir, "cells.xlsx:道具\n");
    dir.write("策划脚本/cells.xlsx", oneSheetWorkbook({worksheetStart() + "<sheetData>" + kHeadRows + "<row>", cell,
                                                        scaled(30'000'000), "</row></sheetData></worksheet>"}));
    const Outcome o = runOn(dir, kEmptyRowsAndCells);
    EXPECT_EQ(o.exitStatus, 1) << cell;
    EXPECT_EQ(o.out, kDecode + "cells.xlsx: xl/worksheets/sheet1.xml line 2: column 16385 is past a worksheet's last "
                               "column (16384, XFD) (at 道具!XFE4)\n" + keptBy("cells.xlsx"))
        << cell;
    EXPECT_EQ(o.table, kOld) << cell;
  }
}

TEST(HostileWorkbooks, RowsOfEmptyCellsCostNoRecord) {
  // Rows of 8,000 empty cells after the data row, 550 MB of them (137 M cells): a row's cells
  // that hold no text after its last one that does cost no record, so they read within the limit.
  std::string row = "<row>";
  for (int k = 0; k < 8000; ++k) row += "<c/>";
  row += "</row>";
  ProjectDir dir;
  writeProject(dir, "empty.xlsx:道具\n");
  dir.write("策划脚本/empty.xlsx", oneSheetWorkbook({worksheetStart() + "<sheetData>" + kHeadRows + kDataRow, row,
                                                     scaled(550'000'000) / row.size(), "</sheetData></worksheet>"}));
  const Outcome o = runOn(dir, kEmptyRowsAndCells);
  EXPECT_EQ(o.exitStatus, 0) << o.out;
  EXPECT_EQ(o.table, "Key,Value\n1,木剑\n");
}

TEST(HostileWorkbooks, EmptyStyledCellsBetweenTextsCostNoRecord) {
  // Rows of a key, 3,000 empty styled cells and a text, 200 MB of them (a row fits the
  // generator's 32 KB repeat): the empty cells between two texts cost no record either.
  std::string row = "<row><c t=\"inlineStr\"><is><t>1</t></is></c>";
  for (int k = 0; k < 3000; ++k) row += "<c s=\"1\"/>";
  row += "<c t=\"inlineStr\"><is><t>x</t></is></c></row>";
  const std::uint64_t rows = scaled(200'000'000) / row.size();
  ProjectDir dir;
  writeProject(dir, "styled.xlsx:道具\n");
  dir.write("策划脚本/styled.xlsx", oneSheetWorkbook({worksheetStart() + "<sheetData>" + kHeadRows, row, rows,
                                                      "</sheetData></worksheet>"}));
  const Outcome o = runOn(dir, kEmptyRowsAndCells);
  EXPECT_EQ(o.exitStatus, 0) << o.out;
  std::string table = "Key,Value\n";
  for (std::uint64_t k = 0; k < rows; ++k) table += "1,\n";
  EXPECT_EQ(o.table, table);
}

TEST(HostileWorkbooks, PaddingAndLongTextsExport) {
  // A worksheet padded with 1 GiB of spaces; a text of 500 MB in a column no mapping exports.
  const std::string start = worksheetStart() + "<sheetData>" + kHeadRows;
  const std::string bigCell = "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>1</t></is></c><c r=\"B4\" t=\"inlineStr\">"
                              "<is><t>木剑</t></is></c><c r=\"C4\" t=\"inlineStr\"><is><t>";
  const RepeatedText cases[] = {
      {start + kDataRow + "</sheetData>", " ", scaled(1023 * kMiB), "</worksheet>"},
      {start + bigCell, "abcdef", scaled(500'000'000) / 6, "</t></is></c></row></sheetData></worksheet>"},
  };
  for (const RepeatedText& text : cases) {
    ProjectDir dir;
    writeProject(dir, "long.xlsx:道具\n");
    dir.write("策划脚本/long.xlsx", oneSheetWorkbook(text));
    // The padding passes through the part's window; the long text is kept content.
    const Outcome o = runOn(dir, &text == &cases[0] ? kWindowedAddressSpace : kAddressSpace);
    EXPECT_EQ(o.exitStatus, 0) << o.out;
    EXPECT_EQ(o.table, "Key,Value\n1,木剑\n");
  }
}

TEST(HostileWorkbooks, ManyTinySharedStrings) {
  // 50 M shared strings of one letter, the worksheet using the last.
  ProjectDir dir;
  writeProject(dir, "strings.xlsx:道具\n");
  const std::uint64_t count = scaled(50'000'000);
  std::vector<ZipItem> items = workbookParts({{"道具", "worksheets/sheet1.xml"}}, "sharedStrings.xml");
  items.push_back(testkit::zipItem("xl/worksheets/sheet1.xml",
                                   worksheetStart() + "<sheetData>" + kHeadRows +
                                       "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>1</t></is></c><c r=\"B4\" t=\"s\"><v>" +
                                       std::to_string(count - 1) + "</v></c></row></sheetData></worksheet>"));
  items.push_back(testkit::repeatedItem(
      "xl/sharedStrings.xml", {"<sst xmlns=\"" + kNs + "\" count=\"4000000000\" uniqueCount=\"4000000000\">",
                               "<si><t>a</t></si>", count, "</sst>"}));
  dir.write("策划脚本/strings.xlsx", testkit::zipArchive(items));
  const Outcome o = runOn(dir);
  // Read whole, or reported as too large for the memory given: never an abort.
  if (o.exitStatus == 0) {
    EXPECT_EQ(o.table, "Key,Value\n1,a\n");
  } else {
    EXPECT_EQ(o.out, "error: 策划脚本/strings.xlsx: not enough memory to read it\nnote: the tables that "
                     "策划脚本/strings.xlsx feeds keep their old text: " + kTable + "\n");
    EXPECT_EQ(o.table, kOld);
  }
}

TEST(HostileWorkbooks, SeveralWorkbooksOfEmptyRowsOneAtATime) {
  // Six workbooks of 340 KB, each of 348 MB of empty rows, in one project: taken one at a time.
  ProjectDir dir;
  std::string list;
  std::string expected;
  for (int k = 0; k < 6; ++k) {
    const std::string name = "rows" + std::to_string(k) + ".xlsx";
    list += name + ":道具\n";
    expected += kDecode + name + ": xl/worksheets/sheet1.xml line 2: row 1048577 is past a worksheet's last row "
                                 "(1048576) (in worksheet 道具)\n";
    if (k == 0) expected += keptBy(name);  // named once
    dir.write("策划脚本/" + name, oneSheetWorkbook({worksheetStart() + "<sheetData>" + kHeadRows, "<row/>",
                                                    scaled(58'000'000), "</sheetData></worksheet>"}));
  }
  writeProject(dir, list);
  const Outcome o = runOn(dir, kLittleKept);
  EXPECT_EQ(o.exitStatus, 1);
  EXPECT_EQ(o.out, expected);
  EXPECT_EQ(o.table, kOld);
}

TEST(HostileWorkbooks, WorksheetsNamingOnePartAreRefused) {
  // 40 worksheets naming one part of 1 GiB (spaces, then a row); and 160,000 naming one small part.
  for (const std::uint64_t sheets : {std::uint64_t{40}, scaled(160'000)}) {
    std::vector<std::pair<std::string, std::string>> named{{"道具", "worksheets/sheet1.xml"}};
    for (std::uint64_t k = 1; k < sheets; ++k) named.emplace_back(sheetCalled(k), "worksheets/sheet1.xml");
    std::vector<ZipItem> items = workbookParts(named);
    const std::uint64_t padding = sheets == 40 ? scaled(1023 * kMiB) : 0;
    items.push_back(testkit::repeatedItem("xl/worksheets/sheet1.xml",
                                          {worksheetStart(), " ", padding,
                                           "<sheetData>" + kHeadRows + kDataRow + "</sheetData></worksheet>"}));
    ProjectDir dir;
    writeProject(dir, "shared.xlsx:道具\n");
    dir.write("策划脚本/shared.xlsx", testkit::zipArchive(items));
    const Outcome o = runOn(dir, kWindowedAddressSpace);
    EXPECT_EQ(o.exitStatus, 1) << sheets;
    EXPECT_EQ(o.out, kDecode + "shared.xlsx: xl/worksheets/sheet1.xml: the part is named a second time in the "
                               "workbook, and a part is read once (the archive is damaged) (in worksheet S1)\n")
        << sheets;
    EXPECT_EQ(o.table, "Key,Value\n1,木剑\n") << sheets;  // the first worksheet read before the refusal
  }
}

// Points the central directory records of every entry but the first of `names` at the
// first one's local entry, with its sizes and CRC.
void pointAtFirst(std::string& archive, const std::vector<std::string>& names) {
  auto le = [&archive](std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int k = width - 1; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(archive[at + k]);
    return value;
  };
  std::size_t at = static_cast<std::size_t>(le(archive.size() - 22 + 16, 4));
  std::size_t first = 0;
  for (; at + 46 <= archive.size() && le(at, 4) == 0x02014b50;) {
    const std::size_t nameLength = le(at + 28, 2);
    const std::string name = archive.substr(at + 46, nameLength);
    if (name == names.front()) first = at;
    for (std::size_t k = 1; k < names.size(); ++k) {
      if (name != names[k] || first == 0) continue;
      archive.replace(at + 16, 12, archive, first + 16, 12);  // CRC and both sizes
      archive.replace(at + 42, 4, archive, first + 42, 4);    // the local header's offset
    }
    at += 46 + nameLength + le(at + 30, 2) + le(at + 32, 2);
  }
}

TEST(HostileWorkbooks, DirectoryEntriesSharingOneLocalEntryAreRefused) {
  // 200 directory entries naming one local entry of 100 MB.
  std::vector<std::pair<std::string, std::string>> named;
  std::vector<std::string> names;
  for (int k = 0; k < 200; ++k) {
    std::string target = "worksheets/sheet";
    target += std::to_string(k);
    target += ".xml";
    named.emplace_back(k == 0 ? std::string("道具") : sheetCalled(static_cast<std::uint64_t>(k)), target);
    names.push_back("xl/" + target);
  }
  std::vector<ZipItem> items = workbookParts(named);
  items.push_back(testkit::repeatedItem(names[0], {worksheetStart(), " ", scaled(100 * kMiB),
                                                   "<sheetData>" + kHeadRows + kDataRow + "</sheetData></worksheet>"}));
  for (int k = 1; k < 200; ++k) items.push_back(testkit::zipItem(names[static_cast<std::size_t>(k)], "<worksheet/>"));
  std::string archive = testkit::zipArchive(items);
  pointAtFirst(archive, names);
  ProjectDir dir;
  writeProject(dir, "entries.xlsx:道具\n");
  dir.write("策划脚本/entries.xlsx", archive);
  const Outcome o = runOn(dir, kLittleKept);
  EXPECT_EQ(o.exitStatus, 1);
  EXPECT_EQ(o.out, kDecode + "entries.xlsx: xl/worksheets/sheet1.xml: the entry's bytes overlap another entry's (the "
                             "archive is damaged)\nnote: the tables that 策划脚本/entries.xlsx feeds keep their old "
                             "text: " + kTable + "\n");
  EXPECT_EQ(o.table, kOld);
}

TEST(HostileWorkbooks, ManyWorksheetsReadInTheTimeOfTheirBytes) {
  // 40,000 worksheets of a row each, the mapped one last.
  const std::uint64_t sheets = scaled(40'000);
  std::vector<testkit::XlsxSheet> all;
  for (std::uint64_t k = 1; k < sheets; ++k) all.push_back({sheetCalled(k), "<row><c><v>1</v></c></row>"});
  all.push_back({"道具", kHeadRows + kDataRow});
  ProjectDir dir;
  writeProject(dir, "many.xlsx:道具\n");
  dir.write("策划脚本/many.xlsx", testkit::zipArchive(testkit::xlsxItems(all)));
  const Outcome o = runOn(dir, kLittleKept);
  EXPECT_EQ(o.exitStatus, 0) << o.out;
  EXPECT_EQ(o.table, "Key,Value\n1,木剑\n");
}

}  // namespace
}  // namespace langexport
