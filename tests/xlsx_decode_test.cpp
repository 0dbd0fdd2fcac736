// decodeXlsx on zipped workbooks built by hand: the cell text rules (a table of cases), where
// rows and cells land, the writers' quirks, and failures that name the part, line and cell.
#include "xlsx/decode_xlsx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "project/decode_report.h"
#include "tests/decode_test_util.h"
#include "testkit/zip_writer.h"
#include "xlsx/cell_text.h"
#include "xlsx/parts_read.h"
#include "xlsx/shared_strings.h"
#include "xlsx/styles.h"
#include "workbook/decode_workbook.h"
#include "xlsx/worksheet_part.h"

namespace langexport {
namespace {

using testkit::XlsxSheet;
using testkit::ZipItem;
using testkit::xlsxItems;
using testkit::zipArchive;
using testkit::zipItem;

// What one decoding leaves behind. The picture is drawn whether or not decoding failed, so a test
// can check both the error and the worksheets read before it.
struct Result {
  std::string picture;
  std::string error;  // as the run reports it; empty on success
};

// Decoded with each worksheet inflated after the one before was read, and with each inflated
// ahead on a thread of its own: both give the same workbook and the same failure.
Result decodeItems(const std::vector<ZipItem>& parts, const SheetFilter& keep = {}) {
  const std::string bytes = zipArchive(parts);
  // Indexed by the loop's bool: 0 is the run without inflating ahead, 1 the run with it.
  Result results[2];
  for (const bool ahead : {false, true}) {
    DecodeOptions options;
    // The setting is a threshold, so its two extremes pick the way without regard to how small the
    // test's archive is: 0 is always reached, SIZE_MAX by none of these archives.
    options.inflateAheadFrom = ahead ? 0 : SIZE_MAX;
    Workbook book;
    const DecodeFailure failure = decodeXlsx(bytes, book, keep, options);
    results[ahead] = {testing::picture(book), failure.ok() ? "" : decodeReport(bytes, failure)};
  }
  // These are EXPECT and not ASSERT because the function returns a value, and GoogleTest's fatal
  // checks compile only in functions returning void. A difference is still reported, under the
  // caller's SCOPED_TRACE, and the caller goes on with the first run's result.
  EXPECT_EQ(results[1].picture, results[0].picture);
  EXPECT_EQ(results[1].error, results[0].error);
  return results[0];
}

// Styles: 0 General, 1 built-in date 14, 2 a custom date-time, 3 a custom number, 4 "AM/PM"
// alone, 5 elapsed hours, 6 built-in 2 (0.00), 7 built-in 46 ([h]:mm:ss).
const std::string kStyles =
    "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\\ hh:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;day&quot;\\ 0.00\"/><numFmt numFmtId=\"166\" formatCode=\"AM/PM\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"[h]\"/></numFmts>"
    "<cellXfs count=\"8\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"166\"/><xf numFmtId=\"167\"/><xf numFmtId=\"2\"/><xf numFmtId=\"46\"/></cellXfs>";

// Cells of CellTextRules name these by position, so a new string belongs at the end: <v>2</v> is
// the kanji, whose phonetic run must not join the text, and <v>3</v> is the empty string.
const std::vector<std::string> kShared = {
    "<t>plain</t>",
    "<r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r>",
    "<t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh><phoneticPr fontId=\"1\"/>",
    "<t/>",
    "<t>line_x000D_break _x005F_x0041_ _x0041_</t>",
    "<t xml:space=\"preserve\">  spaced  </t>",
};

// One row of the table. The expected text is put into the form of testing::picture before it is
// compared, so a cell that is there without text is written "~".
struct CellCase {
  const char* cell;      // the <c> element, at A1
  const char* expected;  // the cell's text
};

// Each case is decoded as a whole archive, so a rule is checked through the styles, the shared
// strings and the worksheet reader together, and both with and without inflating ahead.
TEST(XlsxDecode, CellTextRules) {
  // In the date cases serial 1 is 1900-01-01, so 0.25 falls on 1899-12-31 at 06:00 and -1.5 on
  // 1899-12-29 at 12:00. Serial 60 is the 29 February 1900 that Excel counts though the calendar
  // lacks it; 59 and 61 hold the days on both sides in place. A style changes only numbers: with
  // t="s" the date style is ignored, and s="99", past the eight formats listed, leaves the number
  // as stored.
  const CellCase cases[] = {
      {"<c r=\"A1\" t=\"s\"><v>0</v></c>", "plain"},
      {"<c r=\"A1\" t=\"s\"><v>1</v></c>", "rich text"},
      {"<c r=\"A1\" t=\"s\"><v>2</v></c>", "漢字"},
      {"<c r=\"A1\" t=\"s\"><v>3</v></c>", "~"},
      {"<c r=\"A1\" t=\"s\"><v>4</v></c>", "line\rbreak _x0041_ A"},
      {"<c r=\"A1\" t=\"s\"><v>5</v></c>", "  spaced  "},
      {"<c r=\"A1\" t=\"inlineStr\"><is><t>inline &amp; more</t></is></c>", "inline & more"},
      {"<c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b</t></r><rPh><t>x</t></rPh></is></c>", "ab"},
      {"<c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>cached</v></c>", "cached"},
      {"<c r=\"A1\"><f>1/3</f><v>0.33333333333333331</v></c>", "0.33333333333333331"},
      {"<c r=\"A1\"><v>1.5E-3</v></c>", "1.5E-3"},
      {"<c r=\"A1\" t=\"n\"><v>007</v></c>", "007"},
      {"<c r=\"A1\" t=\"b\"><v>1</v></c>", "1"},
      {"<c r=\"A1\" t=\"b\"><f>FALSE()</f><v>0</v></c>", "0"},
      {"<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", "#N/A"},
      {"<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>", "#DIV/0!"},
      {"<c r=\"A1\" s=\"1\"><v>46024</v></c>", "2026-01-02T00:00:00.000"},
      {"<c r=\"A1\" s=\"2\"><v>46024.5</v></c>", "2026-01-02T12:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>60</v></c>", "1900-02-29T00:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>59</v></c>", "1900-02-28T00:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>61</v></c>", "1900-03-01T00:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>0.25</v></c>", "1899-12-31T06:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>-1.5</v></c>", "1899-12-29T12:00:00.000"},
      // Past the years a DateTime holds, the number stays as stored.
      {"<c r=\"A1\" s=\"1\"><v>2958465</v></c>", "9999-12-31T00:00:00.000"},
      {"<c r=\"A1\" s=\"1\"><v>2958466</v></c>", "2958466"},
      {"<c r=\"A1\" s=\"1\"><v>-700000</v></c>", "-700000"},
      // A lower-case exponent, as scripts store it, is written as Excel writes it.
      {"<c r=\"A1\"><v>1.23456789e+22</v></c>", "1.23456789E+22"},
      {"<c r=\"A1\" t=\"n\"><v>1e-05</v></c>", "1E-05"},
      {"<c r=\"A1\" t=\"str\"><f>\"e\"</f><v>e</v></c>", "e"},
      {"<c r=\"A1\" s=\"5\"><v>1.25</v></c>", "1900-01-01T06:00:00.000"},
      {"<c r=\"A1\" s=\"7\"><v>0.0000115740740740741</v></c>", "1899-12-31T00:00:01.000"},
      {"<c r=\"A1\" s=\"3\"><v>46024</v></c>", "46024"},
      {"<c r=\"A1\" s=\"4\"><v>46024</v></c>", "46024"},
      {"<c r=\"A1\" s=\"6\"><v>1.5</v></c>", "1.5"},
      {"<c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c>", "plain"},
      {"<c r=\"A1\" s=\"99\"><v>46024</v></c>", "46024"},
      {"<c r=\"A1\" t=\"d\"><v>2014-02-14T08:27:48.765Z</v></c>", "2014-02-14T08:27:48.765"},
      {"<c r=\"A1\" t=\"d\"><v>2014-02-14</v></c>", "2014-02-14T00:00:00.000"},
      {"<c r=\"A1\" s=\"1\"/>", "~"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.cell);
    // The cell stands alone in row 1 of one worksheet, so the whole picture is known but for its
    // text: "S{[", the expected text, then "@1]}" for column 1.
    const Result r = decodeItems(xlsxItems({XlsxSheet{"S", std::string("<row r=\"1\">") + c.cell + "</row>"}}, kShared, kStyles));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.picture, std::string("S{[") + c.expected + "@1]}");
  }
}

// Every character XML 1.0 forbids, escaped in a cell, stops decoding at that cell, as the
// same cell in an XML Spreadsheet 2003 file does: the worksheets before it are read, it and
// those after it are not; a shared string that no cell uses stops nothing.
// The worksheets' names and cell texts, places aside.
std::string sheetTexts(const Workbook& book) {
  // Rows add nothing of their own here, so a worksheet with empty rows and one with no rows give
  // the same text. Each cell adds a comma even when it is empty, so the number of cells still
  // counts.
  std::string out;
  for (const Sheet& sheet : book.sheets) {
    out += std::string(sheet.name) + ":";
    for (const Row& row : sheet.rows) {
      for (const Cell& cell : row.cells()) out += std::string(cell.value) + ",";
    }
    out += ";";
  }
  return out;
}

// The XML Spreadsheet 2003 file serves as the yardstick: for each character its failure gives the
// worksheet, row and column that the .xlsx must report, and its workbook gives what must have been
// read by then.
TEST(XlsxDecode, ForbiddenCharactersStopAtTheirCellAsInXmlSpreadsheet2003) {
  // Comes to 2079 characters: 29 controls below U+0020 (tab, line feed and carriage return are
  // allowed), the 2048 surrogates, and U+FFFE and U+FFFF. Each is decoded six times below, in
  // three kinds of cell by two reading paths, so keep the workbooks small.
  std::vector<std::uint32_t> forbidden;
  for (std::uint32_t c = 0; c < 0x20; ++c) {
    if (c != '\t' && c != '\n' && c != '\r') forbidden.push_back(c);
  }
  for (std::uint32_t c = 0xD800; c <= 0xDFFF; ++c) forbidden.push_back(c);
  forbidden.push_back(0xFFFE);
  forbidden.push_back(0xFFFF);
  const std::string ok = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
  for (const std::uint32_t c : forbidden) {
    // Room for four digits and the terminating zero; no character of the list is above U+FFFF, so
    // %04X never writes a fifth digit.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    const std::string escape = std::string("_x") + hex + "_";
    SCOPED_TRACE(escape);
    // The twin holds the character as a reference; half a pair, which a reference turns into
    // U+FFFD, as the three bytes a writer makes of it, which are no UTF-8.
    std::string written = std::string("&#x") + hex + ";";
    if (c >= 0xD800 && c <= 0xDFFF) {
      // The usual three-byte UTF-8 pattern applied by hand to a surrogate. U+D800 gives 0xE0|0xD =
      // ED, then 0x80|0x20 = A0, then 80.
      written = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    // The forbidden character sits in B2 of the worksheet Bad: an empty cell takes column A of the
    // second row. The cells of the .xlsx below say r="B2" in a row 2, and the places can be
    // compared only while the two agree.
    const std::string xml = testing::workbook("<Worksheet ss:Name=\"First\"><Table><Row><Cell><Data ss:Type=\"String\">ok"
                                              "</Data></Cell></Row></Table></Worksheet><Worksheet ss:Name=\"Bad\"><Table>"
                                              "<Row><Cell><Data ss:Type=\"String\">ok</Data></Cell></Row><Row><Cell/><Cell>"
                                              "<Data ss:Type=\"String\">a" +
                                              written + "b</Data></Cell></Row></Table></Worksheet><Worksheet ss:Name=\"Last\"/>");
    Workbook twin;
    const DecodeFailure twinFailure = decodeWorkbook(xml, twin);
    // Must be fatal: without a failure here its worksheet, row and column would mean nothing, and
    // the comparisons below would test against them.
    ASSERT_FALSE(twinFailure.ok());
    // The same cell through a shared string, an inline string and a formula's text result.
    const std::string bad[] = {"<c r=\"B2\" t=\"s\"><v>1</v></c>",
                               "<c r=\"B2\" t=\"inlineStr\"><is><t>a" + escape + "b</t></is></c>",
                               "<c r=\"B2\" t=\"str\"><f>A1</f><v>a" + escape + "b</v></c>"};
    for (const std::string& cell : bad) {
      // Rows can be read by a quick path or event by event, and both must stop at the same cell
      // with the same reason.
      for (const bool replay : {true, false}) {
        // Shared string 1 is the one the first kind of cell points at. String 2 also holds the
        // escape but no cell names it, so a failure raised while the strings are merely read would
        // show up as a wrong place.
        const std::vector<ZipItem> parts =
            xlsxItems({XlsxSheet{"First", ok}, XlsxSheet{"Bad", ok + "<row r=\"2\">" + cell + "</row>"}, XlsxSheet{"Last", ""}},
                      {"<t>ok</t>", "<t>a" + escape + "b</t>", "<t>unused" + escape + "</t>"});
        const std::string bytes = zipArchive(parts);
        DecodeOptions options;
        options.replayRows = replay;
        Workbook book;
        const DecodeFailure failure = decodeXlsx(bytes, book, {}, options);
        ASSERT_FALSE(failure.ok()) << cell;
        // The reason is checked against the .xlsx reader's own wording and not the twin's, since
        // the twin holds the character in another written form. Only the place is taken from the
        // twin.
        EXPECT_EQ(failure.reason, forbiddenEscapeReason(static_cast<std::int32_t>(c)));
        EXPECT_EQ(failure.sheetName, twinFailure.sheetName);
        EXPECT_EQ(failure.rowNumber, twinFailure.rowNumber);
        EXPECT_EQ(failure.column, twinFailure.column);
        // Both workbooks must hold the same after the failure, so the .xlsx may not leave a
        // half-read Bad behind when the XML file does not.
        EXPECT_EQ(sheetTexts(book), sheetTexts(twin)) << cell;
      }
    }
  }
}

TEST(XlsxDecode, Date1904) {
  std::vector<ZipItem> parts = xlsxItems({XlsxSheet{"S", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>"}}, {}, kStyles);
  // Item 0 of xlsxItems is the workbook part. The 8 is the length of "<sheets>", which is put back
  // after the added element.
  parts[0].bytes.replace(parts[0].bytes.find("<sheets>"), 8, "<workbookPr date1904=\"1\"/><sheets>");
  // Serial 0 is 1904-01-01 in this system, so 1 is the day after. Counted from 1900 the same cell
  // would read 1900-01-01.
  EXPECT_EQ(decodeItems(parts).picture, "S{[1904-01-02T00:00:00.000@1]}");
}

// A missing reference means one past the last position, for cells and for rows alike, and a given
// reference moves the position even backwards, as row 2 after row 4 does.
TEST(XlsxDecode, RowsAndCellsWhereTheirReferencesSay) {
  // Rows in saved order with their numbers; a cell at its column, or after the one before.
  const Result r = decodeItems(xlsxItems({XlsxSheet{
      "S",
      "<row r=\"3\"><c r=\"C3\"><v>1</v></c><c><v>2</v></c><c r=\"F3\"><v>3</v></c></row>"
      "<row><c><v>4</v></c></row>"
      "<row r=\"2\" spans=\"1:2\"></row>"}}));
  EXPECT_EQ(r.error, "");
  // After C3 the cell without a reference lands in column 4, and F3 then jumps to 6. The picture
  // tells columns but not row numbers, so those are checked on the workbook itself below.
  EXPECT_EQ(r.picture, "S{[1@3|2@4|3@6][4@1][]}");
  Workbook book;
  const std::string bytes = zipArchive(xlsxItems({XlsxSheet{"S", "<row r=\"7\"/><row/>"}}));
  ASSERT_TRUE(decodeXlsx(bytes, book).ok());
  // Fatal, since the next lines index both rows. The second has no reference and follows row 7, so
  // it must be 8, not 2 as its place in the file would give.
  ASSERT_EQ(book.sheets[0].rows.size(), 2u);
  EXPECT_EQ(book.sheets[0].rows[0].number, 7);
  EXPECT_EQ(book.sheets[0].rows[1].number, 8);
}

TEST(XlsxDecode, PrefixedElementsAndStrictNamespaces) {
  std::vector<ZipItem> parts = xlsxItems({XlsxSheet{"S", ""}});
  // Item 2 of xlsxItems is the first worksheet, after the workbook and its relationships. It is
  // replaced whole, so that every element carries the prefix and the namespace is the strict one.
  parts[2].bytes =
      "<x:worksheet xmlns:x=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><x:dimension ref=\"A1:A1\"/>"
      "<x:sheetData><x:row r=\"1\"><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>p</x:t></x:is></x:c></x:row>"
      "</x:sheetData></x:worksheet>";
  EXPECT_EQ(decodeItems(parts).picture, "S{[p@2]}");
}

TEST(XlsxDecode, WrongDimensionAndManyEmptyCells) {
  std::string data;
  for (int row = 1; row <= 1000; ++row) {
    data += "<row r=\"" + std::to_string(row) + "\">";
    // The cells have a style but no value, as in files where whole blocks were formatted. With the
    // default options they are stored all the same, which the counts below depend on.
    for (char col = 'A'; col <= 'Z'; ++col) data += std::string("<c r=\"") + col + std::to_string(row) + "\" s=\"0\"/>";
    data += "</row>";
  }
  std::vector<ZipItem> parts = xlsxItems({XlsxSheet{"S", data}});
  // The dimension claims 2 rows of 2 columns while the data holds 1000 of 26. A reader that sized
  // or cut its rows by it would fail the counts; 11 is the length of "<sheetData>".
  parts[2].bytes.replace(parts[2].bytes.find("<sheetData>"), 11, "<dimension ref=\"A1:B2\"/><sheetData>");
  const std::string bytes = zipArchive(parts);
  Workbook book;
  ASSERT_TRUE(decodeXlsx(bytes, book).ok());
  ASSERT_EQ(book.sheets[0].rows.size(), 1000u);
  EXPECT_EQ(book.sheets[0].rows[999].cells().size(), 26u);
  // A cell's index is its column counted from 1, so the cell at position 25 of the vector, in
  // column Z, says 26.
  EXPECT_EQ(book.sheets[0].rows[999].cells()[25].index, 26);
}

TEST(XlsxDecode, SheetsInWorkbookOrderThroughRelationships) {
  // Worksheets stored against their order, a chart sheet between, targets absolute and with '\'.
  std::vector<ZipItem> parts;
  // The order of the sheet elements decides the order of the result; the ids only lead to the
  // parts. First goes by "a" to two.xml, and Last by "c" to one.xml.
  parts.push_back(zipItem("xl/workbook.xml",
                          "<workbook xmlns:r=\"r\"><sheets><sheet name=\"First\" r:id=\"a\"/><sheet name=\"Chart\" r:id=\"b\"/>"
                          "<sheet name=\"Last\" r:id=\"c\"/></sheets></workbook>"));
  // The relationships are listed in reverse, so a reader taking worksheets in this order would put
  // Last first. One target starts at the archive's root, the others are relative to xl, one of
  // them with a backslash.
  parts.push_back(zipItem("xl/_rels/workbook.xml.rels",
                          "<Relationships><Relationship Id=\"c\" Type=\"x/worksheet\" Target=\"/xl/worksheets/one.xml\"/>"
                          "<Relationship Id=\"b\" Type=\"x/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                          "<Relationship Id=\"a\" Type=\"x/worksheet\" Target=\"worksheets\\two.xml\"/>"
                          "<Relationship Id=\"s\" Type=\"x/sharedStrings\" Target=\"SharedStrings.xml\"/></Relationships>"));
  parts.push_back(zipItem("xl/worksheets/one.xml", "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>"));
  parts.push_back(zipItem("xl/worksheets/two.xml", "<worksheet><sheetData><row><c><v>2</v></c></row></sheetData></worksheet>"));
  parts.push_back(zipItem("xl/SharedStrings.xml", "<sst><si><t>one</t></si></sst>"));
  // The number comes from two.xml and the shared text from one.xml. The chart sheet leaves no
  // entry at all, not even an empty one.
  EXPECT_EQ(decodeItems(parts).picture, "First{[2@1]};Last{[one@1]}");
  // The keep filter: listed, no rows.
  EXPECT_EQ(decodeItems(parts, [](std::string_view name) { return name == "Last"; }).picture, "First{};Last{[one@1]}");
}

TEST(XlsxDecode, FailuresNameTheEntryLineAndCell) {
  std::vector<ZipItem> parts = xlsxItems({XlsxSheet{"Good", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                                          XlsxSheet{"道具", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n"
                                                            "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>2</c></row>"}});
  Result r = decodeItems(parts);
  // Only the worksheet before the failure remains; the first row of the failing one was sound but
  // is not kept.
  EXPECT_EQ(r.picture, "Good{[1@1]}");
  EXPECT_EQ(r.error, "xl/worksheets/sheet2.xml line 3: expected </v> (at 道具!B2)");

  // A string's index counts from 0, so with one string only <v>0</v> would be valid. The message
  // gives the index as written beside the number of strings.
  parts = xlsxItems({XlsxSheet{"S", "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>3</v></c></row>"}}, {"<t>a</t>"});
  EXPECT_EQ(decodeItems(parts).error,
            "xl/worksheets/sheet1.xml line 2: shared string 3 does not exist (the workbook has 1) (at S!A4)");

  // Letters must come before digits. Because the reference cannot be read, the place in the
  // message is the counted one: row 4 and the first column, so A4.
  parts = xlsxItems({XlsxSheet{"S", "<row r=\"4\"><c r=\"4A\"><v>3</v></c></row>"}});
  EXPECT_EQ(decodeItems(parts).error, "xl/worksheets/sheet1.xml line 2: invalid cell reference \"4A\" (at S!A4)");

  parts = xlsxItems({XlsxSheet{"S", ""}});
  // Removes the worksheet's part while the workbook and its relationships still name it.
  parts.erase(parts.begin() + 2);
  EXPECT_EQ(decodeItems(parts).error, "xl/worksheets/sheet1.xml: the part is missing from the archive (in worksheet S)");

  parts = xlsxItems({XlsxSheet{"S", ""}});
  // The archive is built with this CRC in place of the true one, so the part's bytes inflate well
  // and only the check afterwards can refuse them. With no line to point at, the message names the
  // worksheet alone.
  parts[2].declaredCrc = 7;
  EXPECT_EQ(decodeItems(parts).error,
            "xl/worksheets/sheet1.xml: the entry's CRC does not match its bytes (in worksheet S)");

  // The first failure in the workbook's order, whichever part was inflated first.
  parts = xlsxItems({XlsxSheet{"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}, XlsxSheet{"B", "<row>"},
                     XlsxSheet{"C", ""}, XlsxSheet{"D", ""}});
  // Three worksheets are now bad in different ways: B is cut off within a row, C has a wrong CRC
  // and D is missing. When inflating ahead, C or D may be found out before B is read, yet B must
  // be the one reported.
  parts[4].declaredCrc = 7;  // C's
  parts.erase(parts.begin() + 5);  // D's
  r = decodeItems(parts);
  EXPECT_EQ(r.picture, "A{[1@1]}");
  // The row was open but had no cell yet, so the place is the whole row, written 1:1.
  EXPECT_EQ(r.error, "xl/worksheets/sheet2.xml line 2: expected </row> (at B!1:1)");
  // With B mended the next failure in order is C's; D is still missing and must still not come
  // first.
  parts[3] = zipItem(parts[3].name, "<worksheet><sheetData/></worksheet>");
  EXPECT_EQ(decodeItems(parts).error,
            "xl/worksheets/sheet3.xml: the entry's CRC does not match its bytes (in worksheet C)");
}

TEST(XlsxDecode, EachPartIsReadOnce) {
  // Worksheets whose relationships name one part (the second by another case, the third
  // through a relationship of its own): the first is read, the second refused in its turn.
  std::vector<ZipItem> parts;
  // Three worksheets but a single stored part: A and C name it by the same path and B by another
  // case, which must still be found to be the same entry.
  parts.push_back(zipItem("xl/workbook.xml",
                          "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"a\"/><sheet name=\"B\" r:id=\"b\"/>"
                          "<sheet name=\"C\" r:id=\"c\"/></sheets></workbook>"));
  parts.push_back(zipItem("xl/_rels/workbook.xml.rels",
                          "<Relationships><Relationship Id=\"a\" Type=\"x/worksheet\" Target=\"worksheets/one.xml\"/>"
                          "<Relationship Id=\"b\" Type=\"x/worksheet\" Target=\"worksheets/ONE.xml\"/>"
                          "<Relationship Id=\"c\" Type=\"x/worksheet\" Target=\"worksheets/one.xml\"/>"
                          "<Relationship Id=\"s\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"));
  parts.push_back(zipItem("xl/worksheets/one.xml", "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>"));
  parts.push_back(zipItem("xl/sharedStrings.xml", "<sst><si><t>one</t></si></sst>"));
  // B is refused, so decoding ends there and C, which would repeat the part as well, is never
  // reported. The message shows the path as B's relationship spells it, ONE.xml.
  Result r = decodeItems(parts);
  EXPECT_EQ(r.picture, "A{[1@1]}");
  EXPECT_EQ(r.error,
            "xl/worksheets/ONE.xml: the part is named a second time in the workbook, and a part is read once (the "
            "archive is damaged) (in worksheet B)");
  // A worksheet naming the shared strings part, which was read first.
  parts[1] = zipItem("xl/_rels/workbook.xml.rels",
                     "<Relationships><Relationship Id=\"a\" Type=\"x/worksheet\" Target=\"worksheets/one.xml\"/>"
                     "<Relationship Id=\"b\" Type=\"x/worksheet\" Target=\"sharedStrings.xml\"/>"
                     "<Relationship Id=\"s\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
  // A is read first and stays, though the part B names was taken before any worksheet: the failure
  // waits for B's turn.
  r = decodeItems(parts);
  EXPECT_EQ(r.picture, "A{[1@1]}");
  EXPECT_EQ(r.error,
            "xl/sharedStrings.xml: the part is named a second time in the workbook, and a part is read once (the "
            "archive is damaged) (in worksheet B)");
}

TEST(XlsxDecode, SharedStringCountsAreHintsOnly) {
  // Counts far past what the part holds reserve nothing and change nothing.
  std::vector<ZipItem> parts = xlsxItems({XlsxSheet{"S", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"}});
  // Written by hand because the counts are the point: the first is the largest 64-bit value and
  // the second four thousand million, for two strings. Reserving memory by either would exhaust
  // it.
  parts.push_back(zipItem("xl/sharedStrings.xml",
                          "<sst count=\"18446744073709551615\" uniqueCount=\"4000000000\"><si><t>a</t></si><si><t>b</t>"
                          "</si></sst>"));
  // xlsxItems was given no shared strings, so the relationship is added too; without it the part
  // would not be found.
  parts[1].bytes.insert(parts[1].bytes.find("</Relationships>"),
                        "<Relationship Id=\"s\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>");
  EXPECT_EQ(decodeItems(parts).picture, "S{[b@1]}");
}

TEST(XlsxPartsRead, EachPartOnceAndAllUnderTheLimit) {
  // A thousand bytes times 1032 is about a million, below the floor, so the floor applies.
  EXPECT_EQ(partsReadFor(1000).limit, kMinPartsLimit);
  // 1032 is about the most DEFLATE can expand its input. Ten mebibytes give 10821304320 bytes,
  // more than the floor, so here the size of the file sets the limit.
  EXPECT_EQ(partsReadFor(std::uint64_t{10} << 20).limit, (std::uint64_t{10} << 20) * 1032);
  PartsRead parts = partsReadFor(1000);
  ZipEntry big;
  big.size = std::uint64_t{1} << 30;
  ZipEntry others[4];
  EXPECT_EQ(claimPart(parts, big), "");
  // The same entry object is claimed again, so this is refused as a repeat although there is
  // plenty of room under the limit.
  EXPECT_NE(claimPart(parts, big).find("named a second time"), std::string::npos);
  // Separate entries of equal size, so none counts as a repeat and only the sum matters: four
  // parts of 1 GiB reach the limit exactly and are allowed, the fifth is past it.
  for (ZipEntry& entry : others) entry.size = big.size;
  EXPECT_EQ(claimPart(parts, others[0]), "");
  EXPECT_EQ(claimPart(parts, others[1]), "");
  EXPECT_EQ(claimPart(parts, others[2]), "");  // exactly 4 GiB
  EXPECT_EQ(claimPart(parts, others[3]),
            "the workbook's parts together declare more than 4294967296 bytes, more than its file's bytes could "
            "inflate to; refused");
  // Neither refused claim was added to the sum: it stands at the four that were accepted.
  EXPECT_EQ(parts.declared, kMinPartsLimit);
}

TEST(XlsxDecode, RowsAndColumnsOfExcelsOwnSheet) {
  // Repeats a row or a cell without a reference, so that the position is reached by counting and
  // not by being named.
  auto rows = [](const std::string& row, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += row;
    return out;
  };
  const std::string cell = "<c t=\"inlineStr\"><is><t>a</t></is></c>";
  // The limits are row 1048576 and column 16384 (XFD). Six rows after row 1048570 end on the last
  // row and a seventh would be 1048577. XFA is column 16381, so three more cells end on XFD and a
  // fourth would be 16385.
  const struct {
    const char* name;
    std::string sheetData;
    std::string error;  // empty: decodes
    std::int64_t lastRow;
    std::int64_t lastColumn;  // the last cell's, 1-based
  } cases[] = {
      {"the last row", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", "", 1048576, 16384},
      {"rows without a reference counted to the last", "<row r=\"1048570\"/>" + rows("<row><c><v>1</v></c></row>", 6),
       "", 1048576, 1},
      {"counted one row past", "<row r=\"1048570\"/>" + rows("<row><c><v>1</v></c></row>", 7),
       "xl/worksheets/sheet1.xml line 2: row 1048577 is past a worksheet's last row (1048576) (in worksheet S)",
       0, 0},
      {"cells without a reference counted to the last", "<row r=\"1\"><c r=\"XFA1\"><v>1</v></c>" + rows(cell, 3) + "</row>",
       "", 1, 16384},
      {"counted one column past", "<row r=\"1\"><c r=\"XFA1\"><v>1</v></c>" + rows(cell, 4) + "</row>",
       "xl/worksheets/sheet1.xml line 2: column 16385 is past a worksheet's last column (16384, XFD) (at S!XFE1)", 0,
       0},
  };
  for (const auto& c : cases) {
    for (const bool quick : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (quick ? "" : ", event by event"));
      DecodeOptions options;
      // Each case runs through both ways of reading rows, since a limit kept in only one of them
      // would pass or fail by how the row happens to be written.
      options.replayRows = quick;
      const std::string bytes = zipArchive(xlsxItems({XlsxSheet{"S", c.sheetData}}));
      Workbook book;
      const DecodeFailure failure = decodeXlsx(bytes, book, {}, options);
      EXPECT_EQ(failure.ok() ? "" : decodeReport(bytes, failure), c.error);
      // A refused workbook has no last row to look at; the zeros in those cases are placeholders
      // that are never compared.
      if (!failure.ok()) continue;
      ASSERT_EQ(book.sheets.size(), 1u);
      // Fatal, because back() on an empty vector is undefined.
      ASSERT_FALSE(book.sheets[0].rows.empty());
      EXPECT_EQ(book.sheets[0].rows.back().number, c.lastRow);
      EXPECT_EQ(book.sheets[0].rows.back().cells().back().index, c.lastColumn);
    }
  }
}

TEST(XlsxDecode, ArchivesHoldingNoWorkbook) {
  // A sound zip archive without xl/workbook.xml: the message must tell the user what to do, not
  // report a damaged file.
  const Result docx = decodeItems({zipItem("word/document.xml", "<w:document/>")});
  EXPECT_EQ(docx.error,
            "the zip archive holds no Excel workbook (no xl/workbook.xml); the file is a zip archive but no Excel "
            "workbook (an .ods or .docx file?): save it again as .xlsx or XML Spreadsheet 2003");
}

// Items read whole (readPlainItem) against the same items read event by event: the same
// texts, and the same failure at the same place.
std::string sharedStringsRead(const std::string& items, bool quick) {
  const std::string bytes = "<?xml version=\"1.0\"?>\r\n<sst xmlns=\"urn:s\" count=\"9\">" + items + "</sst>";
  Workbook book;
  std::vector<std::string_view> texts;
  const DecodeFailure f = readSharedStrings("xl/sharedStrings.xml", bytes, book, texts, quick);
  std::string read;
  // The texts are views and are copied here, before the bytes and the workbook go out of scope.
  // The bar after each one keeps "ab" apart from "a" followed by "b".
  for (std::string_view text : texts) read.append(text).append(1, '|');
  // The texts before a failure stay in the result, with its reason, offset and line after them, so
  // a single comparison covers how far each way got and where it stopped.
  if (!f.ok()) read += f.reason + " at " + std::to_string(f.offset) + " line " + std::to_string(f.partLine);
  return read;
}

TEST(XlsxSharedStrings, ItemsReadWholeAsEventByEvent) {
  const char* const kItems[] = {
      "<si><t>plain</t></si>",
      // Short texts, read before the wide scan, as far as the longest and past it, and what stops them.
      "<si><t>a</t></si><si><t>1234567</t></si><si><t>12345678</t></si><si><t>123456789</t></si>",
      "<si><t>a]b</t></si><si><t>a&amp;</t></si><si><t>\x7F</t></si><si><t>a\tb</t></si><si><t>é</t></si>",
      "<si><t>ab</t><t>c</t></si><si><t>ab</t></si ><si><t>a</t></r></si>",
      "<si><t xml:space=\"preserve\"> spaced </t></si>",
      "<si><t></t></si><si><t/></si>",
      "<si><t>漢字·中文 é 😀\tline\nnext</t></si>",
      "<si><t>a &amp; b &lt;c&gt; &quot;d&apos;</t></si>",
      "<si><t>x_x0041_y &amp;_x005F_x0042_</t></si>",
      "<si><t>&#65;&#x42;</t></si>",
      "<si><t>&#25991;&#26412; v1.5&#65289;&#x4e2d;&#x4E2D;&#128512;&#x10FFFF;&#xD800;&#13;&#10;</t></si>",
      "<si><t>_x&#48;041_ &#1114111;</t></si>",
      "<si><t>&#0000065;</t></si>",
      "<si><t>&#0;</t></si>",
      "<si><t>&#xFFFE;</t></si>",
      "<si><t>&#X41;</t></si>",
      "<si><t>&#65</t></si>",
      "<si><r><t>&#25991;</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> &#x41;&amp; </t></r></si>",
      "<si><t>a&nbsp;b</t></si>",
      "<si><t>cr\r\nlf</t></si>",
      "<si><t>]]&gt; and ] alone</t></si>",
      "<si><t><![CDATA[<cdata>]]></t></si>",
      "<si><r><rPr><b/><rFont val=\"宋体\"/></rPr><t>rich </t></r><r><t>runs</t></r></si>",
      "<si><r><rPr><sz val=\"11\"/><color rgb=\"FF0070C0\" tint=\"-0.5\"/></rPr><t xml:space=\"preserve\">a &amp; </t></r>"
      "<r><t>b_x0041_</t></r><r><rPr/><t>c</t></r></si>",
      "<si></si><si><r><t></t></r></si><si><r><rPr></rPr><t>x</t></r></si>",
      "<si><r><rPr><b/></rPr><t>x</t></r><rPh sb=\"0\" eb=\"1\"><t>y</t></rPh></si>",
      "<si><r><rPr><rFont val=\"a&amp;b\"/><u val='single'/></rPr><t>x</t></r></si>",
      "<si><r><rPr><x:b/><b  /><i v=\"\t\"/></rPr><t>x</t></r></si>",
      "<si><r><rPr><b v=\"1\"v=\"2\"/></rPr><t>x</t></r></si>",
      "<si><r><rPr><b v=\"\xC3\"/></rPr><t>x</t></r></si>",
      "<si><r><rPr><1b/></rPr><t>x</t></r></si>",
      "<si><r><rPr><b v=\"1/></rPr><t>x</t></r></si>",
      "<si><r><t>x</t></r><r><t>y</t><t>z</t></r></si>",
      "<si><r><rPr><b/></rPr><t>unclosed</t></r>",
      "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh><phoneticPr fontId=\"1\"/></si>",
      "<si>\r\n<t>spaced tags</t>\r\n</si>",
      "<x:si><x:t>prefixed</x:t></x:si>",
      "<si><t>\xEF\xBF\xBE</t></si>",
      "<si><t>\xED\xA0\x80</t></si>",
      "<si><t>\xC3</t></si>",
      "<si><t>\x01</t></si>",
      "<si><t>a &amp b</t></si>",
      "<si><t>unclosed</t>",
      "<si><t>wrong end</x></si>",
      "<si><t>cut &am",
  };
  for (const char* item : kItems) {
    SCOPED_TRACE(item);
    // The right text is not written out; the two ways only have to agree, in success or in
    // failure. A new item therefore needs one line in the list and no expected value.
    EXPECT_EQ(sharedStringsRead(item, true), sharedStringsRead(item, false));
  }
  // All of them in one part, as far as the first failure.
  std::string all;
  // Joined, the items also test the passage from one to the next: one that the quick way leaves to
  // the events must hand over at the right byte for those that follow.
  for (const char* item : kItems) all += item;
  EXPECT_EQ(sharedStringsRead(all, true), sharedStringsRead(all, false));
}

TEST(XlsxCellText, Escapes) {
  std::string text = "a_x0041_b_x005f_x0042_c_x00e9__xZZZZ_";
  decodeCharEscapes(text);
  // Either case of hex digit is accepted, and four digits that are not hex leave the text alone.
  // _x005f_ gives an underscore that is not looked at again, so the x0042_ after it stays text and
  // does not become B.
  EXPECT_EQ(text, "aAb_x0042_cé_xZZZZ_");
  text = "_xD83D__xDE00_ _xD83D_ _x000d_";
  decodeCharEscapes(text);
  // Two escaped halves next to each other join into one character, U+1F600. A half on its own
  // becomes U+FFFD here, whereas a cell that holds one makes decodeXlsx fail.
  EXPECT_EQ(text, "😀 \xEF\xBF\xBD \r");
}

TEST(XlsxCellText, DateFormatCodes) {
  EXPECT_TRUE(isDateFormatCode("yyyy-mm-dd"));
  // The bracket holds a locale and not a date part; the d, m and y after it decide.
  EXPECT_TRUE(isDateFormatCode("[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy"));
  // A bracket with only h or m in it is elapsed time and does count, unlike the colours in
  // brackets below.
  EXPECT_TRUE(isDateFormatCode("[h]:mm"));
  EXPECT_TRUE(isDateFormatCode("[mm]"));
  EXPECT_TRUE(isDateFormatCode("hh:mm AM/PM"));
  EXPECT_FALSE(isDateFormatCode("General"));
  // The E of an exponent is no date letter, nor is any letter inside quotes or after a backslash
  // in the cases below.
  EXPECT_FALSE(isDateFormatCode("0.00E+00"));
  EXPECT_FALSE(isDateFormatCode("\"days\" 0"));
  // Red ends in a d, which would make this a date if the text in brackets were searched letter by
  // letter.
  EXPECT_FALSE(isDateFormatCode("[Red]#,##0;[Blue]-#,##0"));
  EXPECT_FALSE(isDateFormatCode("AM/PM"));
  EXPECT_FALSE(isDateFormatCode("\\d 0"));
  // The numbers are the ends of the ranges 14 to 22, 27 to 36, 45 to 47 and 50 to 58, and the
  // refusals below are their neighbours on the outside, so a bound moved by one shows.
  EXPECT_TRUE(isBuiltInDateFormat(14) && isBuiltInDateFormat(22) && isBuiltInDateFormat(45) && isBuiltInDateFormat(47));
  EXPECT_TRUE(isBuiltInDateFormat(27) && isBuiltInDateFormat(31) && isBuiltInDateFormat(36) && isBuiltInDateFormat(50) &&
              isBuiltInDateFormat(58));
  EXPECT_FALSE(isBuiltInDateFormat(13) || isBuiltInDateFormat(23) || isBuiltInDateFormat(26) || isBuiltInDateFormat(37) ||
               isBuiltInDateFormat(44) || isBuiltInDateFormat(48) || isBuiltInDateFormat(49) || isBuiltInDateFormat(59));
}

TEST(XlsxCellText, CellReferences) {
  std::int64_t column = 0;
  std::int64_t row = 0;
  ASSERT_TRUE(readCellReference("XFD1048576", column, row));
  // The column counts from 0 and the row from 1, so XFD, the 16384th column, is 16383. Cell::index
  // counts from 1, so the two cannot be compared directly.
  EXPECT_EQ(column, 16383);
  EXPECT_EQ(row, 1048576);
  // The first column past the last. The other refusals are row 0, lower-case letters and a
  // reference without a row.
  EXPECT_FALSE(readCellReference("XFE1", column, row));
  EXPECT_FALSE(readCellReference("A0", column, row));
  EXPECT_FALSE(readCellReference("a1", column, row));
  EXPECT_FALSE(readCellReference("A", column, row));
}

}  // namespace
}  // namespace langexport

namespace langexport {
namespace {

// Looks as the check asks for them: kept alike whether a row is read whole or event by event,
// and only when asked.
// Styles 0 General, 1 built-in 9 (0%), 2 built-in date 14, 3 a custom 00000, with the formats
// kept as the check keeps them.
DateStyles lookedStyles() {
  const std::string stylesXml =
      "<styleSheet><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"00000\"/></numFmts>"
      "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
      "</cellXfs></styleSheet>";
  DateStyles styles;
  EXPECT_TRUE(readDateStyles("xl/styles.xml", stylesXml, styles).ok());
  // Both lists are filled in the order of formatCodes and must stay in step: the look at a
  // position belongs to the format kept at the same position.
  for (const std::string& code : styles.formatCodes) {
    styles.keptFormats.push_back(code);
    styles.shownAs.push_back(numberLookOf(code));
  }
  return styles;
}

// A worksheet part around `rows`, with `before` and `after` the sheet data.
std::string worksheetPart(const std::string& before, const std::string& rows, const std::string& after) {
  return "<?xml version=\"1.0\"?>\r\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
         before + "<sheetData>" + rows + "</sheetData>" + after + "</worksheet>";
}

TEST(XlsxDecode, LooksKeptWhenAsked) {
  // Row 2 is written the plain way; row 4 has an inline string, which only the event path reads.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"2\" hidden=\"1\"><c r=\"A2\" s=\"1\"><v>0.5</v></c><c r=\"B2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c r=\"C2\" s=\"2\"><v>46024</v></c><c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" s=\"3\"/><c r=\"F2\"><f>1+1</f></c></row>"
      "<row r=\"4\" hidden=\"true\"><c r=\"A4\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"C4\" s=\"3\"><v>123</v></c>"
      "<c r=\"D4\" t=\"e\"><v>#N/A</v></c><c r=\"E4\" t=\"str\"><f>A1&amp;B1</f></c></row>"
      // Start tags read once and then taken again by their bytes keep what they say of hidden.
      "<row r=\"5\" spans=\"1:2\" hidden=\"1\"><c r=\"A5\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"6\" spans=\"1:2\" hidden=\"1\"><c r=\"A6\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"7\" spans=\"1:2\"><c r=\"A7\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"8\" spans=\"1:2\" hidden=\"1\"><c r=\"A8\" t=\"s\"><v>0</v></c></row>";
  // Of the columns only the second entry counts: the first is not hidden and the third runs
  // backwards, from 9 to 2. Of the merged ranges B5 covers a single cell and is left out.
  const std::string worksheet = worksheetPart(
      "<cols><col min=\"1\" max=\"1\" width=\"9\"/><col min=\"3\" max=\"4\" hidden=\"1\"/><col min=\"9\" max=\"2\" hidden=\"1\"/></cols>",
      rows, "<mergeCells count=\"2\"><mergeCell ref=\"A5:A7\"/><mergeCell ref=\"B5\"/></mergeCells>");
  const std::vector<std::string_view> shared = {"key"};
  const DateStyles styles = lookedStyles();
  // Places are ordinals from 0, not row numbers: 1.0 is A2, and 2.1 is C4, the second cell of the
  // third row. E2 has a style but no value and so no look; F2 and E4 are formulas without a
  // result, marked f. Rows 1 2 3 4 6 are the hidden rows 2, 4, 5, 6 and 8, and columns 2+2 means
  // two from C on.
  const std::string expected =
      "1.0:Number:0%:0 1.1:Error::0 1.2:DateTime:mm-dd-yy:0 1.3:Boolean::0 1.5:String::0:f 2.1:Number:00000:0 2.2:Error::0 "
      "2.3:String::0:f "
      "rows 1 2 3 4 6 columns 2+2 merges 5-7:0-0";
  for (const bool quick : {true, false}) {
    WorksheetContext context{shared, styles, false};
    context.quickRows = quick;
    context.keepLooks = true;
    Workbook book;
    CellChunkFill fill;
    Sheet sheet;
    ASSERT_TRUE(readWorksheet(context, "xl/worksheets/sheet1.xml", worksheet, true, book, fill, sheet).ok());
    EXPECT_EQ(testing::looksPicture(sheet), expected) << "quick rows " << quick;
    // The same worksheet is read again into a fresh Sheet, so what the first reading kept cannot
    // be taken for the second's.
    context.keepLooks = false;
    Sheet plain;
    ASSERT_TRUE(readWorksheet(context, "xl/worksheets/sheet1.xml", worksheet, true, book, fill, plain).ok());
    // Without the option nothing is kept, not even the hidden rows and columns or the merged
    // range, though the part still holds them.
    EXPECT_EQ(testing::looksPicture(plain), "rows columns merges");
  }
}

TEST(XlsxDecode, EmptyRowsAndCellsDroppedWithEveryPositionKept) {
  // The rows of LooksKeptWhenAsked (an empty styled cell, a formula without a result) and rows
  // ending in empty cells, with and without references, written the plain way and not.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"/><c r=\"C1\" s=\"1\"/></row>"
      "<row r=\"2\" hidden=\"1\"><c r=\"A2\" s=\"1\"><v>0.5</v></c><c r=\"B2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c r=\"C2\" s=\"2\"><v>46024</v></c><c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" s=\"3\"/><c r=\"F2\"><f>1+1</f></c></row>"
      "<row r=\"4\"><c s=\"1\"/><c r=\"C4\" t=\"inlineStr\"><is><t>x</t></is></c><c/><c r=\"H4\" t=\"s\"/></row>"
      "<row><c/><c/></row>"
      "<row r=\"9\" spans=\"1:3\"><c r=\"A9\" t=\"s\"><v>0</v></c><c r=\"B9\" s=\"1\"/></row>"
      "<row r=\"10\" spans=\"1:3\"><c r=\"A10\" t=\"s\"><v>0</v></c><c r=\"B10\" s=\"1\"/></row>"
      "<row r=\"11\"><c r=\"A11\"><v></v></c><c r=\"B11\" t=\"s\"><v>0</v></c><c r=\"D11\"><v></v></c></row>"
      "<row r=\"12\"><c/><c/><c/><c r=\"E12\" t=\"s\"><v>0</v></c><c/><c/></row><row/><row/>";
  const std::string worksheet = worksheetPart("", rows, "");
  const std::vector<std::string_view> shared = {"key"};
  const DateStyles styles = lookedStyles();
  for (const bool quick : {true, false}) {
    for (const bool looks : {false, true}) {
      // These arrays are indexed by the loop's bool: 0 holds what was read with everything stored,
      // 1 with the empty cells dropped. The second must match the first in all but the storage it
      // uses.
      std::string pictures[2];
      std::string looksPictures[2];
      std::size_t stored[2] = {0, 0};
      std::size_t storedRows[2] = {0, 0};
      std::size_t positions[2] = {0, 0};
      for (const bool drop : {false, true}) {
        WorksheetContext context{shared, styles, false};
        context.quickRows = quick;
        context.keepLooks = looks;
        context.dropEmptyCells = drop;
        Workbook book;
        CellChunkFill fill;
        Sheet sheet;
        ASSERT_TRUE(readWorksheet(context, "xl/worksheets/sheet1.xml", worksheet, true, book, fill, sheet).ok());
        // Positions are compared through the helper and not through the stored vectors, whose
        // sizes differ once cells are dropped.
        pictures[drop] = testkit::positionsPicture(sheet);
        looksPictures[drop] = testing::looksPicture(sheet);
        stored[drop] = testkit::storedCells(sheet);
        storedRows[drop] = testkit::storedRows(sheet);
        // Counts rows by their positions, so an empty row that is no longer stored is still
        // included, as the equal counts of 10 below require.
        positions[drop] = rowCount(sheet);
      }
      const std::string how = std::string(quick ? "quick rows" : "event by event") + (looks ? ", looks" : "");
      EXPECT_EQ(pictures[1], pictures[0]) << how;
      EXPECT_EQ(looksPictures[1], looksPictures[0]) << how;
      // Row by row the cells are 3, 6, 4, 2, 2, 2, 3 and 6, and none in the last two rows. Of
      // these 10 have a text: four in row 2 and one each in rows 1, 4, 9, 10, 11 and 12.
      EXPECT_EQ(stored[0], 28u) << how;
      // With looks the formula without a result at F2 is found by its ordinal, so row 2 keeps it.
      EXPECT_EQ(stored[1], looks ? 11u : 10u) << how;
      // The rows are 1, 2, 4, 5, 9, 10, 11, 12, 13 and 14; the fifth and the last two get their
      // numbers by counting on.
      EXPECT_EQ(positions[0], 10u) << how;
      EXPECT_EQ(positions[1], 10u) << how;
      EXPECT_EQ(storedRows[0], 10u) << how;
      // The fifth row and the last two, empty and numbered on, cost none.
      EXPECT_EQ(storedRows[1], 7u) << how;
    }
  }
}

}  // namespace
}  // namespace langexport
