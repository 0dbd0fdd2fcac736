// The XML line of a finding's cell: its <Cell>, else its <Row>, from the texts as the file holds them.
#include "check/cell_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/workbook_xml.h"
#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

using testkit::XmlCell;

TEST(CellLines, LineOfTheCellOrItsRow) {
  // Line 10 opens the first row (the builder's layout: one tag a line).
  const std::string xml = testkit::workbookXml({testkit::XmlSheet{
      "s",
      {{{"a"}, {"b"}},                     // row 1: lines 10-13
       {{"x & y"}, {"z"}},                 // row 2: the first cell's text is rewritten
       testkit::atRow(5, {{"", 3}, {"c"}})}}});
  Workbook book;
  ASSERT_TRUE(decodeWorkbook(xml, book).ok());
  const Sheet& sheet = book.sheets.front();
  const auto lineOf = [&](std::string_view text) {
    const std::size_t at = xml.find(text);
    return static_cast<std::int64_t>(std::count(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
  };
  LineCursor cursor;
  const std::int64_t rowOne = lineOf("<Row");
  EXPECT_EQ(cellLine(xml, sheet, 1, 0, cursor), rowOne + 1);
  EXPECT_EQ(cellLine(xml, sheet, 1, 1, cursor), rowOne + 2);
  EXPECT_EQ(cellLine(xml, sheet, 1, -1, cursor), rowOne);  // a whole row; the cursor goes back
  const std::int64_t rowTwo = lineOf(">z<") - 2;
  EXPECT_EQ(cellLine(xml, sheet, 2, 1, cursor), rowTwo + 2);
  EXPECT_EQ(cellLine(xml, sheet, 2, 0, cursor), rowTwo);  // "x &amp; y" is not in the file as it reads
  EXPECT_EQ(cellLine(xml, sheet, 5, 3, cursor), lineOf(">c<"));
  EXPECT_EQ(cellLine(xml, sheet, 5, 0, cursor), lineOf(">c<") - 2);  // no cell there: the row's line
  EXPECT_EQ(cellLine(xml, sheet, 4, 0, cursor), 0);                  // no such row
  LineCursor fresh;
  EXPECT_EQ(cellLine(xml, sheet, 5, 3, fresh), lineOf(">c<"));
}

}  // namespace
}  // namespace langexport
