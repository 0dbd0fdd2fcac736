/*
 * Checks that a sheet's rows read the same whether or not the decoder dropped the records of empty
 * rows. A small worksheet is decoded both ways, then its rows are asked for by position through
 * RowsInOrder, and each answer is compared with the one rowAt finds.
 */
#include "workbook/sheet_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

// A worksheet of `rows` (XML Spreadsheet 2003 Row elements).
std::string sheetOf(const std::string& rows) {
  return "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"S\"><Table>" +
         rows + "</Table></Worksheet></Workbook>";
}

// Every position's `number:cells`, asked for in the order given.
std::string rowsAsked(const Sheet& sheet, const std::vector<std::size_t>& positions) {
  std::string out;
  RowsInOrder rows(sheet);
  for (const std::size_t p : positions) {
    // One RowsInOrder serves the whole list, so what it remembers from earlier positions must not
    // spoil a later one, even when the positions go backward.
    const Row row = rows.at(p);
    const Row searched = rowAt(sheet, p);
    EXPECT_EQ(row.number, searched.number);
    EXPECT_EQ(row.cellData, searched.cellData);
    EXPECT_EQ(row.position, p);
    out += std::to_string(row.number) + ":" + std::to_string(row.cells().size()) + " ";
  }
  return out;
}

// The seventh row number is given by ss:Index, so numbers jump from 3 to 7 while positions run on:
// position 3 is row 7, and position 4 is row 8.
TEST(SheetRows, RowsWithoutARecordReadAsEmptyRowsNumberedOn) {
  const std::string text = "<Cell><Data ss:Type=\"String\">t</Data></Cell>";
  const std::string input = sheetOf("<Row/><Row/><Row>" + text + "</Row><Row ss:Index=\"7\"/><Row/><Row>" + text + text +
                                    "</Row><Row/><Row/>");
  for (const bool drop : {false, true}) {
    DecodeOptions options;
    options.dropEmptyCells = drop;
    Workbook book;
    ASSERT_TRUE(decodeWorkbook(input, book, {}, options).ok());
    const Sheet& sheet = book.sheets.at(0);
    EXPECT_EQ(rowCount(sheet), 8u);
    // Rows 1, 2, 5 and the last two cost no record; row 7 keeps its own, for its number.
    EXPECT_EQ(sheet.rows.size(), drop ? 3u : 8u);
    const std::string ascending = "1:0 2:0 3:1 7:0 8:0 9:2 10:0 11:0 ";
    EXPECT_EQ(rowsAsked(sheet, {0, 1, 2, 3, 4, 5, 6, 7}), ascending);
    EXPECT_EQ(rowsAsked(sheet, {7, 0, 4, 2, 6, 5, 1, 3}), "11:0 1:0 8:0 3:1 10:0 9:2 2:0 7:0 ");
  }
}

}  // namespace
}  // namespace langexport
