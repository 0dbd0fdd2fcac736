// The check's stages on worksheets made in memory: what each one finds, row by row, for the
// slips that would otherwise change what a designer sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_pass.h"
#include "check/finding_kinds.h"
#include "check/key_scan.h"
#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {
namespace {

Cell text(std::string_view value) { return Cell{value, 0, 0}; }

// A worksheet of title, header (id, 名称) and type rows and then `data`; `numbers`, when given,
// are the rows' Excel numbers (rows Excel left out when saving are missing from them).
Sheet itemSheet(const std::vector<std::vector<Cell>>& data, const std::vector<std::int64_t>& numbers = {}) {
  std::vector<std::vector<Cell>> rows = {{text("道具表")}, {text("id"), text("名称")}, {text("int"), text("string")}};
  rows.insert(rows.end(), data.begin(), data.end());
  Sheet sheet = makeSheet("道具", rows);
  for (std::size_t r = 0; r < numbers.size() && r < sheet.rows.size(); ++r) sheet.rows[r].number = static_cast<std::int32_t>(numbers[r]);
  return sheet;
}

const std::vector<SheetMapping> kMapping = {{"id", "名称", "item_name"}};

SheetFindings checkItems(const Sheet& sheet) {
  CheckPass pass;
  return checkSheet(pass, "items.xml", "策划脚本/items.xml", sheet, 0, kMapping);
}

std::vector<std::string> layoutCodes(const SheetFindings& found) {
  std::vector<std::string> codes;
  for (const Finding& finding : found.layout) codes.push_back(finding.code + "@" + std::to_string(finding.row));
  return codes;
}

// Each data row with findings, as "Excel row:bits".
std::vector<std::string> rowFindings(const Sheet& sheet, const SheetFindings& found) {
  std::vector<std::string> noted;
  const SheetFindings::OfMapping& mapping = found.mappings.at(0);
  for (std::size_t k = 0; k < mapping.rows.size(); ++k) {
    noted.push_back(std::to_string(sheet.rows[mapping.rows[k]].number) + ":" + std::to_string(mapping.found[k]));
  }
  return noted;
}

TEST(SheetStage, LayoutOfRowsExcelLeftOut) {
  struct LayoutCase {
    const char* name;
    std::vector<std::vector<Cell>> data;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> codes;
    const char* messageHas;
  };
  const std::vector<LayoutCase> cases = {
      {"in place", {{text("1"), text("剑")}}, {}, {}, ""},
      {"blank title row", {{text("1"), text("剑")}}, {2, 3, 4, 5}, {"header-row-shifted@3", "data-row-shifted@5"}, "row 5"},
      // A blank row between the type row and the data loses nothing.
      {"blank row above the data", {{text("1"), text("剑")}}, {1, 2, 3, 5}, {}, ""},
      // The only data row stands where the type row belongs: no row is read as data at all.
      {"the one data row taken for the type row", {}, {1, 2, 4}, {"data-row-shifted@4"}, "no row is read as data"},
      {"two data rows taken for header and type rows", {}, {1, 4, 5}, {"header-row-shifted@4", "data-row-shifted@4"},
       "rows 4 to 5 are read"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<Cell>> data = c.data;
    Sheet sheet = itemSheet(data, c.numbers);
    const SheetFindings found = checkItems(sheet);
    EXPECT_EQ(layoutCodes(found), c.codes);
    for (const Finding& finding : found.layout) {
      EXPECT_EQ(finding.message.find("row 0"), std::string::npos) << finding.message;
      if (finding.code == "data-row-shifted") {
        EXPECT_NE(finding.message.find(c.messageHas), std::string::npos) << finding.message;
      }
    }
  }
}

// Headers that stand in another of the first rows: one finding for the worksheet, in place of
// one "not found" per header; headers that stand nowhere near are still not found one by one.
TEST(SheetStage, HeadersInAnotherRowAreOneFinding) {
  struct MovedCase {
    const char* name;
    std::vector<std::vector<Cell>> rows;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> codes;  // layout codes, then header codes of each mapping
    const char* messageHas;
  };
  const std::vector<MovedCase> cases = {
      {"a row inserted above the headers",
       {{text("道具表")}, {text("新插入的一行")}, {text("id"), text("名称"), text("描述")}, {text("int")}, {text("1"), text("剑")}},
       {},
       {"header-row-moved@3"},
       "\"id\", \"名称\", \"描述\" stand in Excel row 3, not in row 2 where the export reads the header row; delete"},
      {"the headers in the title row",
       {{text("id"), text("名称"), text("描述")}, {text("说明")}, {text("int")}, {text("1"), text("剑")}},
       {},
       {"header-row-moved@1"},
       "row above them is blank"},
      {"a blank title row Excel left out: the layout finding says it",
       {{text("id"), text("名称"), text("描述")}, {text("int")}, {text("1"), text("剑")}},
       {2, 3, 4},
       {"header-row-shifted@3", "data-row-shifted@4"},
       ""},
      {"headers nowhere near", {{text("道具表")}, {text("x"), text("y")}, {text("int")}}, {}, {"header-not-found", "header-not-found", "header-not-found", "header-not-found"}, ""},
  };
  const std::vector<SheetMapping> mappings = {{"id", "名称", "item_name"}, {"id", "描述", "item_desc"}};
  for (const MovedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet = makeSheet("道具", c.rows);
    for (std::size_t r = 0; r < c.numbers.size(); ++r) sheet.rows[r].number = static_cast<std::int32_t>(c.numbers[r]);
    CheckPass pass;
    const SheetFindings found = checkSheet(pass, "items.xml", "策划脚本/items.xml", sheet, 0, mappings);
    std::vector<std::string> codes = layoutCodes(found);
    for (const SheetFindings::OfMapping& mapping : found.mappings) {
      for (const Finding& finding : mapping.headers) codes.push_back(finding.code);
    }
    EXPECT_EQ(codes, c.codes);
    if (*c.messageHas != '\0') {
      ASSERT_FALSE(found.layout.empty());
      EXPECT_NE(found.layout.back().message.find(c.messageHas), std::string::npos) << found.layout.back().message;
    }
  }
}

TEST(SheetStage, DataRowsFindWhatTheTableWouldShow) {
  using F = SheetFindings;
  struct RowCase {
    const char* name;
    std::vector<std::vector<Cell>> data;
    std::vector<std::string> found;  // "Excel row:bits"
  };
  const std::vector<RowCase> cases = {
      {"clean rows", {{text("1"), text("剑")}, {text("2"), text("盾")}}, {}},
      // A blank row writes nothing: it is no empty key.
      {"blank rows are no empty keys", {{}, {text(""), text("")}, {text("\n"), text("\r\n")}}, {}},
      {"a value under an empty key", {{}, {text(""), text("孤儿")}}, {"5:" + std::to_string(F::kRowEmptyKey)}},
      {"key marks", {{text("a,b"), text("x")}, {text(" k"), text("x")}, {text("k\nl"), text("x")}},
       {"4:" + std::to_string(F::kRowKeyComma), "5:" + std::to_string(F::kRowKeyWhiteSpace),
        "6:" + std::to_string(F::kRowKeyLineBreak)}},
      {"a comma in a value", {{text("1"), text("一,二")}}, {"4:" + std::to_string(F::kRowValueComma)}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet = itemSheet(c.data);
    EXPECT_EQ(rowFindings(sheet, checkItems(sheet)), c.found);
  }
}

// Keys are compared as the table shows them: line breaks are gone there, a lone carriage
// return stays, and an empty key is no key.
TEST(SheetStage, KeyHashesAreOfTheKeysAsWritten) {
  Sheet sheet = itemSheet({{text("ab"), text("1")},
                           {text("a\nb"), text("2")},
                           {text("a\r\nb"), text("3")},
                           {text("a\rb"), text("4")},
                           {text("\n"), text("5")},
                           {}});
  const SheetFindings found = checkItems(sheet);
  const std::vector<std::uint64_t>& hashes = found.hashesByColumn.at(0);
  ASSERT_EQ(hashes.size(), 6u);
  EXPECT_EQ(hashes[0], scanKey("ab").hash);
  EXPECT_EQ(hashes[1], hashes[0]);
  EXPECT_EQ(hashes[2], hashes[0]);
  EXPECT_NE(hashes[3], hashes[0]);
  EXPECT_EQ(hashes[4], 0u);
  EXPECT_EQ(hashes[5], 0u);
  ASSERT_EQ(found.keyRows.size(), 1u);
  EXPECT_EQ(found.keyRows[0].place.table, "item_name");
}

// An empty key under a merged cell is told as the merge, with the cell that holds the text;
// one past the merge's reach is an empty key as before.
TEST(SheetStage, KeyCellsUnderMerges) {
  const Cell mergedDown = text("1001");
  const Cell valueOnly{"乙", 2, 0};  // the key's column left out, as Excel saves a merge's covered cells
  Sheet sheet = itemSheet({{mergedDown, text("甲")}, {valueOnly}, {valueOnly}});
  sheet.looks.merges.push_back(MergedArea{4, 5, 0, 0});  // A4 spans A4:A5
  const SheetFindings found = checkItems(sheet);
  EXPECT_EQ(rowFindings(sheet, found), (std::vector<std::string>{"5:32", "6:1"}));
  EXPECT_EQ(mergeCovering(sheet, 4, 0), "A4");
  EXPECT_EQ(mergeCovering(sheet, 5, 0), "");

  // From the left: the key's header in column B, the data row's A merged across A:B.
  Sheet across = makeSheet("道具", {{text("道具表")}, {text("备注"), text("id"), text("名称")}, {text("int")},
                                   {Cell{"备注", 0, 1}, text("剑")}});
  const SheetFindings acrossFound = checkItems(across);
  EXPECT_EQ(rowFindings(across, acrossFound), (std::vector<std::string>{"4:32"}));
  EXPECT_EQ(mergeCovering(across, 3, 1), "A4");
}

// A workbook that stops decoding is placed where it stopped: the cell when decoding was
// inside one, else the row's sheet or the file.
TEST(WorkbookStage, DecodeFailuresArePlacedWhereDecodingStopped) {
  const std::string bytes = "<?xml version=\"1.0\"?>\n<Workbook>\n<Worksheet ss:Name=\"道具\">\n<Table>\n<Row>x";
  struct PlaceCase {
    const char* name;
    bool inSheet;
    std::int64_t row;
    std::int64_t column;
    std::string expected;  // sheet, row, column of the finding
  };
  const std::vector<PlaceCase> cases = {
      {"in a cell", true, 7, 1, "道具 7 1"},
      {"in a row, before any cell", true, 7, -1, "道具 7 -1"},
      {"in a sheet, before any row", true, 0, -1, "道具 0 -1"},
      {"outside every sheet", false, 0, -1, " 0 -1"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeFailure failure;
    failure.failed = true;
    failure.offset = bytes.size() - 1;
    failure.reason = "invalid character";
    failure.inSheet = c.inSheet;
    failure.sheetName = c.inSheet ? "道具" : "";
    failure.rowNumber = c.row;
    failure.column = c.column;
    std::vector<Finding> findings;
    CheckPass pass;
    startCheckPass(pass, MessageLanguage::English,
                   [&findings](const Finding& finding) { findings.push_back(finding); });
    reportDecodeFailure(pass, "策划脚本/items.xml", bytes, failure, kDecodeFailed);
    ASSERT_EQ(findings.size(), 1u);
    const Finding& f = findings[0];
    EXPECT_EQ(f.code, "decode-failed");
    EXPECT_EQ(f.sheet + " " + std::to_string(f.row) + " " + std::to_string(f.column), c.expected);
    EXPECT_EQ(f.hasSheet, c.inSheet);
  }
}

}  // namespace
}  // namespace langexport
