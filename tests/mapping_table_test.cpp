/*
 * Builds small worksheets in memory, turns them into a mapping table and compares the result with
 * the expected one. Helpers put title rows above the mapping rows, and a table of cases pairs
 * those rows with the expected mappings and the row numbers reported as too short. Two further
 * tests cover a workbook with no sheets and a table used after its workbook is gone.
 */
#include "rules/mapping_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

using Rows = std::vector<std::vector<Cell>>;

Cell text(std::string_view value, std::int32_t index = 0) { return Cell{value, index, 0}; }

// Three title rows, as the mapping workbook has them.
Rows titled(const Rows& mappingRows) {
  // The third title row is empty, yet it still takes a place, so the first mapping row is row 4.
  Rows rows = {{text("title")}, {text("id"), text("sheet"), text("key"), text("value"), text("file")}, {}};
  rows.insert(rows.end(), mappingRows.begin(), mappingRows.end());
  return rows;
}

// Gives a list of one five-cell row, ready for titled(). The leading "1" fills the id column and
// appears in no expected mapping.
Rows mappingRow(std::string_view sheet, std::string_view key, std::string_view desc, std::string_view file) {
  return {{text("1"), text(sheet), text(key), text(desc), text(file)}};
}

struct Case {
  const char* name;
  Rows rows;
  MappingTable expected;
  // Row numbers count from 1 and include the title rows. In the last case the four-cell row is 4,
  // the blank rows 5 and 6 go unreported, row 7 maps, and row 8 is reported because its second
  // cell has text.
  std::vector<std::int64_t> shortRows;
};

TEST(MappingTable, BuildsFromTheFirstWorksheet) {
  const std::vector<Case> cases = {
      {"three rows only", titled({}), {}, {}},
      {"one mapping", titled(mappingRow("item", "id", "name", "item_cn")), {{"item", {{"id", "name", "item_cn"}}}}, {}},
      {"sixth cell ignored",
       titled({{text("1"), text("item"), text("id"), text("name"), text("t"), text("extra")}}),
       {{"item", {{"id", "name", "t"}}}},
       {}},
      {"cells by ordinal, Index plays no part",
       titled({{text("1", 1), text("item", 3), text("id"), text("name"), text("t")}}),
       {{"item", {{"id", "name", "t"}}}},
       {}},
      {"two rows for one sheet keep row order",
       titled({{text("1"), text("s"), text("k1"), text("v1"), text("a")},
               {text("2"), text("t"), text("k"), text("v"), text("b")},
               {text("3"), text("s"), text("k2"), text("v2"), text("c")}}),
       {{"s", {{"k1", "v1", "a"}, {"k2", "v2", "c"}}}, {"t", {{"k", "v", "b"}}}},
       {}},
      {"like rows give like mappings",
       titled({{text("1"), text("s"), text("k"), text("v"), text("a")},
               {text("1"), text("s"), text("k"), text("v"), text("a")}}),
       {{"s", {{"k", "v", "a"}, {"k", "v", "a"}}}},
       {}},
      {"texts kept exactly, empty ones too",
       titled({{text(""), text(""), text(" k "), text("V\n"), text("")}}),
       {{"", {{" k ", "V\n", ""}}}},
       {}},
      {"short rows skipped, reported unless blank",
       titled({{text("1"), text("s"), text("k"), text("v")},
               {},
               {text(""), text(""), text("")},
               {text("2"), text("s"), text("k"), text("v"), text("a")},
               {text(""), text("x")}}),
       {{"s", {{"k", "v", "a"}}}},
       {4, 8}},
  };
  for (const Case& c : cases) {
    Workbook book;
    book.sheets.push_back(makeSheet("map", c.rows));
    // Only the first worksheet counts.
    book.sheets.push_back(makeSheet("other", titled(mappingRow("ignored", "k", "v", "f"))));
    // Declared inside the loop so that one case's reported rows can't leak into the next.
    std::vector<std::int64_t> shortRows;
    EXPECT_EQ(buildMappingTable(book, shortRows), c.expected) << c.name;
    EXPECT_EQ(shortRows, c.shortRows) << c.name;
  }
}

TEST(MappingTable, NoWorksheetGivesAnEmptyTable) {
  Workbook book;
  std::vector<std::int64_t> shortRows;
  EXPECT_TRUE(buildMappingTable(book, shortRows).empty());
  EXPECT_TRUE(shortRows.empty());
}

TEST(MappingTable, OutlivesTheWorkbook) {
  MappingTable mappings;
  std::vector<std::int64_t> shortRows;
  {
    std::string sheetName = "item";
    Workbook book;
    book.sheets.push_back(makeSheet("map", titled(mappingRow(sheetName, "id", "name", "t"))));
    mappings = buildMappingTable(book, shortRows);
    // Overwrites the name with one of equal length before the scope ends, so a key still pointing
    // at this string would no longer read "item".
    sheetName.assign("xxxx");
  }
  ASSERT_EQ(mappings.count("item"), 1u);
  EXPECT_EQ(mappings.at("item").front().table, "t");
}

}  // namespace
}  // namespace langexport
