// Rows read whole (quick_row.h) against the same worksheets read event by event: the same
// rows, cells and texts, and the same failure at the same place, for rows written the plain
// way and for every shape that must go to the event path.
#include "xlsx/quick_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decode_test_util.h"
#include "xlsx/styles.h"
#include "xlsx/worksheet_part.h"

namespace langexport {
namespace {

struct Read {
  std::string picture;
  std::string failure;  // reason, offset, row and column; empty on success
  std::string cells;    // every stored cell, also when the reading failed
};

Read readBoth(const std::string& rows, bool quick, bool drop = false) {
  std::string bytes =
      "<?xml version=\"1.0\"?>\r\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:x14ac=\"urn:ac\"><dimension ref=\"A1\"/><sheetData>";
  bytes.append(rows).append("</sheetData></worksheet>");
  Workbook book;
  const std::vector<std::string_view> shared = {"zero", "one", "two"};
  DateStyles styles;
  const std::string stylesXml =
      "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  EXPECT_TRUE(readDateStyles("xl/styles.xml", stylesXml, styles).ok());
  WorksheetContext context{shared, styles, false};
  context.quickRows = quick;
  context.dropEmptyCells = drop;
  Sheet sheet;
  sheet.name = "S";
  CellChunkFill fill;
  const DecodeFailure f = readWorksheet(context, "xl/worksheets/sheet1.xml", bytes, true, book, fill, sheet);
  Read read;
  // Every cell stored: the rows', then those of a row that was open when reading stopped.
  std::vector<Cell> stored;
  for (const Row& r : sheet.rows) stored.insert(stored.end(), r.cells().begin(), r.cells().end());
  if (sheet.rows.empty() || sheet.rows.back().cells().data() != fill.rowStart) stored.insert(stored.end(), fill.rowStart, fill.cellEnd);
  for (const Cell& c : stored) {
    read.cells.append(c.value).append(1, '@').append(std::to_string(c.index)).append(1, ',');
  }
  for (const Row& r : sheet.rows) read.cells.append(1, '#').append(std::to_string(r.number));
  if (f.ok()) {
    book.sheets.push_back(std::move(sheet));
    read.picture = testing::picture(book);
  } else {
    read.failure.append(f.reason).append(" at ").append(std::to_string(f.offset)).append(" row ");
    read.failure.append(std::to_string(f.rowNumber)).append(" column ").append(std::to_string(f.column));
    read.failure.append(" line ").append(std::to_string(f.partLine));
  }
  return read;
}

const char* const kRows[] = {
    // Written the plain way, as Excel writes them.
    "<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.15\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" s=\"1\"><v>45000</v></c></row>",
    "<row r=\"2\"><c r=\"B2\"><f>A2*2</f><v>4.5</v></c><c r=\"C2\" t=\"str\"><f t=\"shared\" ref=\"C2:C9\" si=\"0\"/><v>x</v></c></row>",
    "<row r=\"3\" ht=\"27\" customHeight=\"1\"/><row><c t=\"s\"><v>2</v></c><c><v>7</v></c></row>",
    "<row r=\"5\"><c r=\"A5\" s=\"1\"/><c r=\"B5\" t=\"b\"><v>1</v></c><c r=\"C5\" t=\"e\"><v>#N/A</v></c><c r=\"D5\"><v/></c></row>",
    "<row r=\"6\"><c r=\"A6\" t=\"s\"><v></v></c><c r=\"XFD6\" s=\"\"><v>-1E-3</v></c><c r=\"B6\" t=\"inlineStr\"><v>v</v></c></row>",
    "<row r=\"7\"><c r=\"A7\" t=\"str\"><v>a_x0041_b</v></c><c r=\"B7\" s=\"x\"><v>1</v></c><c r=\"C7\" a:s=\"1\"><v>2</v></c></row>",
    "<row r=\"28\"><c r=\"A28\" t=\"s\" s=\"1\"><v>1</v></c><c r=\"B28\" s=\"1\" t=\"s\" cm=\"1\"><v>2</v></c><c r=\"C28\" s=\"1\"/></row>",
    "<row r=\"29\"><c r=\"A29\" t=\"s\"><v>0002</v></c><c r=\"B29\" x:t=\"s\" s=\"00000000000000000001\"><v>1</v></c><c s=\"1x\" r=\"C29\"><v>45000</v></c></row>",
    "<row r=\"30\"><c r=\"A30\" t=\"s\"><v>0000000000000000002</v></c><c r=\"B30\" t=\"n\"><v>2</v></c></row>",
    "<row r=\"31\"><c r=\"A31\" t=\"s\"><v>2x</v></c></row>",
    "<row r=\"32\"><c r=\"A32\" t=\"s\"><v>1</v><f>x</f></c></row>",
    "<row r=\"33\"><c r=\"A33\" t=\"s\"><v>1</v></c ></row>",
    "<row r=\"34\"><c r=\"A34\" s=\"1\" t=\"str\"><f>A1</f><v>x</v></c><c r=\"B34\" s=\"1\" t=\"s\"/></row>",
    // Start tags repeated, one kept and then another, and one that repeats the start of a kept one.
    "<row r=\"40\" spans=\"1:2\" ht=\"20\"><c><v>1</v></c></row><row r=\"41\" spans=\"1:2\" ht=\"20\"><c><v>2</v></c></row>"
    "<row r=\"42\" spans=\"1:2\" ht=\"20\" hidden=\"1\"><c><v>3</v></c></row><row r=\"43\" spans=\"1:2\" ht=\"20\"/>"
    "<row r=\"44\" spans=\"1:2\" ht=\"20\" hidden=\"1\"/><row r=\"45\" spans=\"1:2\" ht=\"20\"><c><v>5</v></c></row>"
    "<row spans=\"1:2\" ht=\"20\"><c><v>6</v></c></row><row r=\"48\" spans=\"1:2\" ht=\"20\"><c><v>7</v></c></row>",
    "<row r=\"50\" spans=\"1:2\"><c><v>1</v></c></row><row r=\"51\" spans=\"1:2\" r=\"52\"><c><v>2</v></c></row>",
    // References naming another row than the row's own number, or the same one written otherwise.
    "<row r=\"55\"><c r=\"A56\"><v>1</v></c><c r=\"B55\"><v>2</v></c><c r=\"C5\"><v>3</v></c><c r=\"D555\"><v>4</v></c></row>",
    "<row r=\"057\"><c r=\"A57\"><v>1</v></c><c r=\"B057\"><v>2</v></c></row><row r=\"00000000058\"><c r=\"A00000000058\"><v>1</v></c></row>",
    "<row r=\"59\"><c r=\"A59x\"><v>1</v></c></row>",
    "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c><c r=\"XFE1048576\"><v>1</v></c></row>",
    // Styles of one digit and of more, or none; t="s" and types that only start like it.
    "<row r=\"60\"><c r=\"A60\" s=\"1\" t=\"s\"><v>1</v></c><c r=\"B60\" s=\"12\" t=\"sx\"><v>s</v></c>"
    "<c r=\"C60\" s=\"1x\" t=\"s\"><v>2</v></c><c r=\"D60\" s=\"\" t=\"\"><v>3</v></c><c r=\"E60\" s=\"1\"><v>45000</v></c></row>",
    "<row r=\"61\"><c r=\"A61\" t=\"s\" s=\"1\"><v>1</v></c><c r=\"B61\" s=\"1\" t=\"s\"/><c r=\"C61\" s=\"1\" t=\"s\" /></row>",
    // A formula with no value, an empty value after one, values closed otherwise than Excel closes them.
    "<row r=\"62\"><c r=\"A62\"><f>1+1</f></c><c r=\"B62\"><f t=\"shared\" si=\"0\"/><v/></c><c r=\"C62\"><v/></c></row>",
    "<row r=\"63\"><c r=\"A63\" t=\"s\"><v>1</v></c ><c r=\"B63\"><v>2</v ></c></row>",
    "<row r=\"64\"><c r=\"A64\"><v>2</v></cx></row>",
    "<row r=\"65\"><c r=\"A65\"><v>2</v>",
    // Runs of bare cells and of bare rows, read as one record each, as far as a worksheet's last
    // column and row; bare ones written otherwise.
    "<row r=\"120\"><c/><c/><c/><c r=\"E120\"><v>1</v></c><c/><c/><c s=\"1\"/><c/></row><row/><row/><row/>"
    "<row r=\"125\"><c/></row><row/><row><c/><c/></row><row/ ><row></row><row/><c/>",
    "<row r=\"126\"><c r=\"XFB126\"><v>1</v></c><c/><c/></row><row r=\"127\"><c r=\"XFB127\"><v>1</v></c><c/><c/><c/></row>",
    "<row r=\"128\"><c r=\"XFB128\"><v>1</v></c><c/><c/><c><v>2</v></c></row>",
    "<row r=\"129\"><c/><c/><c><v>1</v></c><c r=\"F129\"/><c/><c/><c t=\"s\"><v>1</v></c><c/><c><v>3</v></c></row>",
    "<row r=\"1048573\"/><row/><row/><row/><row/>",
    "<row r=\"1048574\"><c/><c/></row><row/><row/><row><c/></row>",
    // Kept start tags alike in their first sixteen bytes, or their second eight, and not whole.
    "<row r=\"66\" spans=\"1:12\" ht=\"20\"><c><v>1</v></c></row><row r=\"67\" spans=\"1:12\" ht=\"21\"><c><v>2</v></c></row>"
    "<row r=\"68\" spans=\"1:11\" ht=\"20\"><c><v>3</v></c></row><row r=\"69\" spans=\"1:12\" ht=\"20\" hidden=\"1\"/>"
    "<row r=\"70\" spans=\"1:12\" ht=\"21\"/><row r=\"71\" spans=\"1:12\" ht=\"20\"><c><v>4</v></c></row>",
    // Texts of any script, held inline as the programs that write workbooks write them: values
    // of t="str" and inline strings, with references, escapes, tabs and line feeds.
    "<row r=\"80\"><c r=\"A80\" t=\"str\"><v>中文文本</v></c><c r=\"B80\" t=\"str\"><v>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</v></c>"
    "<c r=\"C80\" t=\"str\"><v>_x000D_换行_x005F_x0041_&amp;_x4E2D_</v></c><c r=\"D80\" s=\"1\"><v>45000</v></c></row>",
    "<row r=\"81\"><c r=\"A81\" t=\"inlineStr\"><is><t>日本語テキスト</t></is></c><c r=\"B81\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> 한국어 &amp; ελληνικά </t></is></c>"
    "<c r=\"C81\" t=\"inlineStr\"><is><t>tab\there\nline</t></is></c><c r=\"D81\" t=\"inlineStr\"><is><t></t></is></c></row>",
    "<row r=\"82\" spans=\"1:3\" ht=\"15\" customFormat=\"1\" s=\"1\" x14ac:dyDescent=\"0.2\"><c r=\"A82\" t=\"str\" cm=\"1\"><v>😀 Ünïcödé</v></c>"
    "<c r=\"B82\" t=\"inlineStr\"><v>v 中</v></c><c r=\"C82\" t=\"s\"><v>中</v></c></row>",
    "<row r=\"83\"><c r=\"A83\" t=\"str\"><f>A1</f><v>公式 &gt; 0</v></c><c r=\"B83\" t=\"e\"><v>#名?</v></c><c r=\"C83\"><v>1&#x31;</v></c></row>",
    // Texts as the programs that write workbooks save them: spaces marked on rows, cells and
    // values, every character past ASCII written as a character reference.
    "<row r=\"100\" ht=\"40.5\" customHeight=\"1\" xml:space=\"preserve\"><c r=\"A100\"><v>1</v></c>"
    "<c r=\"B100\" t=\"str\" xml:space=\"preserve\"><v xml:space=\"preserve\"> 击败&quot;引用&quot;\n可在 </v></c>"
    "<c r=\"C100\" s=\"1\" xml:space=\"preserve\"><v>45000</v></c><c r=\"D100\" a:space=\"x\" t=\"str\"><v>d</v></c></row>"
    "<row r=\"101\" a:space=\"preserve\"><c r=\"A101\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> x </t></is></c></row>",
    "<row r=\"102\"><c r=\"A102\" t=\"n\"><v>1</v></c><c r=\"B102\" t=\"inlineStr\"><is><t>&#25991;&#26412; v1.5&#65289;</t></is></c>"
    "<c r=\"C102\" t=\"str\"><v>&#x4e2d;&#x4E2D;&#65;&#x10FFFF;&#128512;&#xD800;&#13;&#10;&#9;</v></c>"
    "<c r=\"D102\" t=\"inlineStr\"><is><t>_x&#48;041_&#95;x4E2D_&amp;&#38;</t></is></c></row>",
    "<row r=\"103\"><c r=\"A103\" t=\"str\"><v>&#1114111;</v></c></row>",
    "<row r=\"104\"><c r=\"A104\" t=\"str\"><v>&#0000065;</v></c><c r=\"B104\" t=\"str\"><v>&#x0000041;</v></c></row>",
    "<row r=\"105\"><c r=\"A105\" t=\"str\"><v>&#0;</v></c></row>",
    "<row r=\"106\"><c r=\"A106\" t=\"str\"><v>&#xFFFE;</v></c></row>",
    "<row r=\"107\"><c r=\"A107\" t=\"str\"><v>&#65</v></c></row>",
    "<row r=\"108\"><c r=\"A108\" t=\"str\"><v>&#X41;&#;</v></c></row>",
    "<row r=\"109\"><c r=\"A109\" t=\"str\"><v>&#x;</v></c></row>",
    "<row r=\"110\"><c r=\"A110\" t=\"str\"><v>&#1114112;&#x110000;</v></c></row>",
    "<row r=\"111\"><c r=\"A111\" t=\"str\"><v>&#x_x0000_;</v></c><c r=\"B111\" t=\"str\"><v>_x&#48;000_</v></c></row>",
    "<row r=\"112\"><c r=\"A112\" t=\"str\"><v xml:space=\"default\">a</v></c><c r=\"B112\"><v xml:spacex=\"preserve\">1</v></c></row>",
    "<row r=\"113\"><c r=\"A113\" t=\"str\" xml:space=\"preserve\" foo=\"1\"><v>a</v></c></row>",
    // Inline texts left to the event path: rich or phonetic runs, other references, carriage
    // returns, bytes that are no character, attributes the reading does not know.
    "<row r=\"84\"><c r=\"A84\" t=\"inlineStr\"><is><r><t>富</t></r><r><rPr><b/></rPr><t>文本</t></r></is></c></row>",
    "<row r=\"85\"><c r=\"A85\" t=\"inlineStr\"><is><t>汉字</t><rPh sb=\"0\" eb=\"1\"><t>かんじ</t></rPh></is></c></row>",
    "<row r=\"86\"><c r=\"A86\" t=\"str\"><v>a&#x4E2D;b&#20013;</v></c><c r=\"B86\" t=\"inlineStr\"><is><t/></is></c></row>",
    "<row r=\"87\"><c r=\"A87\" t=\"str\"><v>行\r\n尾</v></c><c r=\"B87\" t=\"str\"><is><t>x</t></is></c></row>",
    "<row r=\"88\"><c r=\"A88\" t=\"str\"><v>\xC3\x28</v></c></row>",
    "<row r=\"89\"><c r=\"A89\" t=\"str\"><v>\xEF\xBF\xBE</v></c></row>",
    "<row r=\"90\"><c r=\"A90\" t=\"str\"><v>\x01</v></c></row>",
    "<row r=\"91\"><c r=\"A91\" t=\"str\"><v>&nbsp;</v></c></row>",
    "<row r=\"92\" foo=\"1\"><c r=\"A92\" t=\"str\"><v>文</v></c></row><row r=\"93\"><c t=\"str\" r=\"A93\" bar=\"1\"><v>文</v></c></row>",
    "<row r=\"94\"><c r=\"A94\" t=\"inlineStr\"><is><t>a]]&gt;b</t></is></c></row>",
    "<row r=\"95\"><c r=\"A95\" t=\"inlineStr\"><is><t>断",
    // Escapes of characters XML forbids, which stop the reading at their cell, beside allowed ones.
    "<row r=\"98\"><c r=\"A98\" t=\"inlineStr\"><is><t>_x4E2D_文</t></is></c><c r=\"B98\" t=\"inlineStr\"><is><t>a_x0000_b</t></is></c></row>",
    "<row r=\"99\"><c r=\"A99\" t=\"str\"><v>a_x0001_b_x4E2D_</v></c></row>",
    // Ends and starts that differ from those looked for only between their first and last bytes.
    "<row r=\"96\"><c r=\"A96\" t=\"inlineStr\"><is><t>编号</t><.is></c></row>",
    "<row r=\"97\"><c r=\"A97\" t=\"inlineStr\"><is><t xml:spaXe=\"preserve\">编号</t></is></c></row>",
    // Shapes left to the event path.
    "<row r=\"8\"><c r=\"A8\" t=\"inlineStr\"><is><t>inline</t></is></c></row>",
    "<row r=\"9\"> <c r=\"A9\"><v>1</v></c>\r\n</row>",
    "<row r='10'><c r=\"A10\"><v>1 &amp; 2</v></c></row>",
    "<row r=\"11\"><c r=\"A11\" t=\"s\"><v>3</v></c></row>",
    "<row r=\"12\"><c r=\"A12\" t=\"s\"><v>x</v></c></row>",
    "<row r=\"13\"><c r=\"1A\"><v>1</v></c></row>",
    "<row r=\"0\"><c><v>1</v></c></row>",
    "<row r=\"14\" r=\"15\"><c><v>1</v></c></row>",
    "<row r=\"16\"><c r=\"A16\" r=\"B16\"><v>1</v></c></row>",
    "<row r=\"17\"><c r=\"A17\" t=\"d\"><v>2026-01-02T03:04:05</v></c></row>",
    "<row r=\"18\"><c r=\"A18\" t=\"d\"><v>no date</v></c></row>",
    "<row r=\"19\"><c r=\"A0000019\" s=\"0000000000000000000001\"><v>45000</v></c></row>",
    "<row r=\"20\"><c r=\"A20\"><v>漢字</v></c><c r=\"B20\"><extLst/></c></row>",
    "<row r=\"21\"><cx r=\"A21\"/><c r=\"B21\"><v>1</v></c></row>",
    "<x:row r=\"22\"><x:c r=\"A22\"><x:v>1</x:v></x:c></x:row>",
    "<row r=\"23\"><c r=\"A23\"><v>1</v><v>2</v></c></row>",
    "<row r=\"24\"><c r=\"A24\"><v>1</v></row>",
    "<row r=\"25\"><c r=\"A25\"><v>]]&gt;</v></c></row>",
    "<row r=\"1048577\"><c><v>1</v></c></row>",
    "<row r=\"26\"><c r=\"XFE26\"><v>1</v></c></row>",
    "<row r=\"27\"><c r=\"A27\"><v>1</v>",
};

TEST(XlsxQuickRows, ReadAsTheEventPathReadsThem) {
  // Empty cells kept, and dropped (a count carried to the next cell stored).
  for (const bool drop : {false, true}) {
    for (const char* row : kRows) {
      SCOPED_TRACE(row);
      const Read quick = readBoth(row, true, drop);
      const Read events = readBoth(row, false, drop);
      EXPECT_EQ(quick.picture, events.picture) << drop;
      EXPECT_EQ(quick.failure, events.failure) << drop;
      EXPECT_EQ(quick.cells, events.cells) << drop;
    }
    // All of them in one worksheet, as far as the first failure.
    std::string all;
    for (const char* row : kRows) all += row;
    const Read quick = readBoth(all, true, drop);
    const Read events = readBoth(all, false, drop);
    EXPECT_EQ(quick.failure, events.failure) << drop;
    EXPECT_EQ(quick.cells, events.cells) << drop;
    EXPECT_FALSE(quick.failure.empty()) << drop;
  }
}

TEST(XlsxQuickRows, ReadsThePlainWayWhole) {
  QuickRow row;
  const std::string plain = "<row r=\"4\" spans=\"1:2\"><c r=\"B4\" s=\"3\" t=\"s\"><v>12</v></c><c/></row>tail";
  ASSERT_TRUE(readQuickRow(plain, 0, row));
  EXPECT_EQ(row.number, 4);
  EXPECT_EQ(row.end, plain.size() - 4);
  ASSERT_EQ(row.cells.size(), 2u);
  EXPECT_EQ(row.cells[0].column, 1);
  EXPECT_EQ(row.cells[0].style, 3);
  EXPECT_EQ(row.cells[0].type, "s");
  EXPECT_EQ(row.cells[0].value, "12");
  EXPECT_EQ(row.cells[1].column, -1);
  EXPECT_EQ(row.cells[1].count, 1u);
  // Bare cells in a run are one record; bare rows right after a bare one are read with it.
  ASSERT_TRUE(readQuickRow("<row><c/><c/><c r=\"C1\"/><c/><c/><c/></row><row/>", 0, row));
  ASSERT_EQ(row.cells.size(), 3u);
  EXPECT_EQ(row.cells[0].count, 2u);
  EXPECT_EQ(row.cells[1].count, 1u);
  EXPECT_EQ(row.cells[1].column, 2);
  EXPECT_EQ(row.cells[2].count, 3u);
  EXPECT_EQ(row.cells[2].offset, 24u);
  EXPECT_EQ(row.bareRowsAfter, 0u);
  ASSERT_TRUE(readQuickRow("<row/><row/><row/><row r=\"1\"/>", 0, row));
  EXPECT_EQ(row.bareRowsAfter, 2u);
  EXPECT_EQ(row.end, 18u);
  ASSERT_TRUE(readQuickRow("<row/><row/><row/>", 0, row));
  EXPECT_EQ(row.bareRowsAfter, 2u);
  EXPECT_FALSE(readQuickRow("<row r=\"4\"><c><v>1</v></c>", 0, row));
  EXPECT_FALSE(readQuickRow("<rows/>", 0, row));
  // Rows cut short anywhere, the cut followed by bytes that hold no '<' or '>'.
  const std::string whole = "<row r=\"4\"><c r=\"B4\" s=\"3\" t=\"s\"><v>12</v></c><c><f>A1</f><v>1.5</v></c></row>";
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(readQuickRow(whole.substr(0, cut), 0, row)) << cut;
    EXPECT_FALSE(readQuickRow(whole.substr(0, cut) + "12ab\"", 0, row)) << cut;
  }
  ASSERT_TRUE(readQuickRow(whole + "tail", 0, row));
  EXPECT_EQ(row.end, whole.size());
  ASSERT_TRUE(readQuickRow("<row r=\"5\"/>", 0, row));
  EXPECT_EQ(row.number, 5);
  // A start tag kept from one row is not taken for a longer one, or one that only starts alike.
  ASSERT_TRUE(readQuickRow("<row r=\"6\" spans=\"1:2\"/>", 0, row));
  ASSERT_TRUE(readQuickRow("<row r=\"7\" spans=\"1:2\"><c/></row>", 0, row));
  EXPECT_EQ(row.number, 7);
  ASSERT_EQ(row.cells.size(), 1u);
  EXPECT_FALSE(readQuickRow("<row r=\"8\" spans=\"1:2\" r=\"9\"/>", 0, row));
  EXPECT_FALSE(readQuickRow("<row r=\"8\" spans=\"1:2\"", 0, row));
  // Start tags kept that are alike in their second eight bytes but not whole.
  ASSERT_TRUE(readQuickRow("<row r=\"9\" spans=\"1:12\" ht=\"20\" hidden=\"1\"/>", 0, row));
  EXPECT_TRUE(row.hidden);
  ASSERT_TRUE(readQuickRow("<row r=\"10\" spans=\"1:12\" ht=\"20\"/>", 0, row));
  EXPECT_FALSE(row.hidden);
  ASSERT_TRUE(readQuickRow("<row r=\"11\" spans=\"1:12\" ht=\"20\" hidden=\"1\"/>", 0, row));
  EXPECT_TRUE(row.hidden);
  EXPECT_EQ(row.number, 11);
}

// Inline texts of any script are read here, not by the event path; rows with an attribute the
// reading does not list, or a text it cannot take as it stands, are left to it.
TEST(XlsxQuickRows, ReadsInlineTextsOfAnyScriptWhole) {
  struct Case {
    const char* row;
    std::vector<std::string> values;
  };
  const Case taken[] = {
      {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>中文</v></c><c r=\"B1\" t=\"str\"><v>a &amp; &lt;b&gt;</v></c></row>", {"中文", "a & <b>"}},
      {"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>日本語&quot;</t></is></c><c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> x_x000D_ </t></is></c></row>",
       {"日本語\"", " x_x000D_ "}},
      {"<row r=\"3\" spans=\"1:2\" ht=\"9\" customHeight=\"1\" x14ac:dyDescent=\"0.25\"><c r=\"A3\" t=\"str\" vm=\"1\"><v>\t😀\n</v></c><c r=\"B3\"><v>1</v></c></row>",
       {"\t😀\n", "1"}},
      {"<row r=\"4\" ht=\"40.5\" customHeight=\"1\" xml:space=\"preserve\"><c r=\"A4\"><v>100000</v></c><c r=\"D4\" t=\"str\" xml:space=\"preserve\">"
       "<v xml:space=\"preserve\">击败&quot;引用&quot;\n可在 </v></c></row>",
       {"100000", "击败\"引用\"\n可在 "}},
      {"<row r=\"5\"><c r=\"A5\" t=\"n\"><v>1</v></c><c r=\"B5\" t=\"inlineStr\"><is><t>&#25991;&#26412; v1.5</t></is></c>"
       "<c r=\"C5\" t=\"str\"><v>a&#x41;&#x4e2d;&#65;_x0041_&#xD800;&#13;&#x10FFFF;&#999999;</v></c></row>",
       {"1", "文本 v1.5", "aA中A_x0041_\uFFFD\r\U0010FFFF\U000F423F"}},
  };
  QuickRow row;
  for (const Case& c : taken) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(readQuickRow(c.row, 0, row));
    ASSERT_EQ(row.cells.size(), c.values.size());
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(row.cells[k].value, c.values[k]);
  }
  const char* const left[] = {
      "<row r=\"1\" foo=\"1\"><c r=\"A1\"><v>1</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\" foo=\"1\"><v>1</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\rb</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#1114111;</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#X41;</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#0;</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#xFFFE;</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#65</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v xml:space=\"default\">a</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r></is></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><is><t>a</t></is></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xC3</v></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t><.is></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:spaXe=\"preserve\">a</t></is></c></row>",
  };
  for (const char* r : left) EXPECT_FALSE(readQuickRow(r, 0, row)) << r;
}

}  // namespace
}  // namespace langexport
