// The shared workbook XML builder: the bytes it writes for each part, and that the decoder
// reads back what was built (texts, columns, merges and row numbers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/workbook_xml.h"
#include "tests/decode_test_util.h"

namespace langexport {
namespace {

using testkit::XmlCell;
using testkit::XmlLayout;
using testkit::XmlRow;

TEST(WorkbookXml, EscapesMarkupAndLineBreaks) {
  // Line breaks become character references because an XML parser turns a raw one inside an
  // attribute into a space and a raw carriage return in text into a line feed. The apostrophe can
  // stay, since attributes here are written in double quotes.
  EXPECT_EQ(testkit::xmlEscape("a&b<c>d\"e\nf\rg'h 中"), "a&amp;b&lt;c&gt;d&quot;e&#10;f&#13;g'h 中");
  EXPECT_EQ(testkit::xmlEscape(""), "");
}

TEST(WorkbookXml, WritesRowsAndCellsAsExcelDoes) {
  // The 3 is the cell's column, written as ss:Index. The cell also covers the two columns to its
  // right, so the number after it, which has no index, stands in column 3 + 2 + 1 = 6.
  XmlCell full{"x<y", 3};
  full.mergeAcross = 2;
  full.styleId = "s63";
  full.formula = "=RC[-1]&\"a\"";
  full.comment = "注意\n";
  XmlCell number{"42"};
  number.type = testkit::DataType::Number;
  // Rich text is already markup and goes out as it is, whereas the "<" of a plain string is
  // escaped.
  XmlCell rich{"<B>粗</B>&#10;体"};
  rich.type = testkit::DataType::Rich;
  XmlCell empty;
  empty.type = testkit::DataType::None;
  empty.styleId = "s67";
  XmlRow row{full, number, rich, empty};
  row.attributes = " ss:Height=\"27\"";
  // The builder adds the author line and the line break after it; the break that follows 注意 comes
  // from the comment text itself.
  const std::string comment =
      "<Comment ss:Author=\"策划\"><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\"><B><Font html:Face=\"宋体\""
      " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">策划:</Font></B><Font html:Face=\"宋体\""
      " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">&#10;注意&#10;</Font></ss:Data></Comment>";
  struct Case {
    const char* name;
    XmlRow row;
    XmlLayout layout;
    std::string xml;
  };
  // atRow is what gives a row its ss:Index; the last case goes without and gets none. The layout
  // changes only the indentation and line ends.
  const std::vector<Case> cases = {
      {"every cell part, CRLF", testkit::atRow(7, row), testkit::kExcelLayout,
       "   <Row ss:Index=\"7\" ss:Height=\"27\">\r\n"
       "    <Cell ss:Index=\"3\" ss:MergeAcross=\"2\" ss:StyleID=\"s63\" ss:Formula=\"=RC[-1]&amp;&quot;a&quot;\">"
       "<Data ss:Type=\"String\">x&lt;y</Data>" + comment + "</Cell>\r\n"
       "    <Cell><Data ss:Type=\"Number\">42</Data></Cell>\r\n"
       "    <Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>粗</B>&#10;体</ss:Data></Cell>\r\n"
       "    <Cell ss:StyleID=\"s67\"/>\r\n"
       "   </Row>\r\n"},
      {"an empty row closes itself, LF", testkit::atRow(4, {}), XmlLayout{"\n", true}, "   <Row ss:Index=\"4\"/>\n"},
      {"one line", {{"a"}}, testkit::kCompactLayout, "<Row><Cell><Data ss:Type=\"String\">a</Data></Cell></Row>"},
  };
  for (const Case& c : cases) {
    std::string xml;
    testkit::appendRow(xml, c.layout, c.row);
    EXPECT_EQ(xml, c.xml) << c.name;
  }
}

TEST(WorkbookXml, CompactWorkbookStandsOnThreeLines) {
  // Even the compact layout breaks the line after the XML declaration and after the
  // mso-application instruction; everything from Workbook on is one line.
  EXPECT_EQ(testkit::workbookXml({{"S", {{{"a"}}}}}, testkit::kCompactLayout),
            "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
            "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"S\"><Table>"
            "<Row><Cell><Data ss:Type=\"String\">a</Data></Cell></Row></Table></Worksheet></Workbook>");
}

TEST(WorkbookXml, DecodesToWhatWasBuilt) {
  XmlCell merged{"m", 2};
  merged.mergeAcross = 1;
  XmlCell rich{"<B>a</B>b"};
  rich.type = testkit::DataType::Rich;
  // The cell c has no index and must land after the merge: m stands in column 2 and covers column
  // 3, so c is in column 4. The empty last row has no number and follows row 5 as row 6.
  const std::vector<testkit::XmlSheet> sheets = {
      {"一&二", {{{"a\nb"}, merged, {"c"}}, testkit::atRow(5, {rich}), {}}},
      {"B", {}},
  };
  for (const XmlLayout& layout : {testkit::kExcelLayout, XmlLayout{"\n", true}, testkit::kCompactLayout}) {
    // Decoded texts can point into these bytes, so xml is declared before book and outlives it.
    const std::string xml = testkit::workbookXml(sheets, layout);
    Workbook book;
    ASSERT_TRUE(decodeWorkbook(xml, book).ok()) << xml;
    EXPECT_EQ(testing::picture(book), "一&二{[a\nb|m@2+1|c][ab][]};B{}");
    ASSERT_EQ(book.sheets.at(0).rows.size(), 3u);
    EXPECT_EQ(book.sheets[0].rows[1].number, 5);
    EXPECT_EQ(book.sheets[0].rows[2].number, 6);
  }
}

}  // namespace
}  // namespace langexport
