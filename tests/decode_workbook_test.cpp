// decodeWorkbook, rule by rule: each table lists inputs with the workbook they give.
#include "workbook/decode_workbook.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/decode_test_util.h"
#include "workbook/next_column.h"

namespace langexport {
namespace {

using testing::decode;
using testing::sheet;
using testing::workbook;

// One input that must decode without an error. Inputs that must fail can't be put in these tables,
// because check() expects an empty error text; they are tested on their own.
struct Case {
  const char* name;
  std::string input;
  // Written in the notation of testing::picture: A{[x@2|~]} is worksheet A with one row, whose
  // first cell has the text x and Index 2 and whose second cell is empty. An Index or merge of 0
  // isn't printed, so such a cell looks the same as one without the attribute.
  std::string picture;  // expected workbook
};

// Decodes each input with the helper's default filter and compares error and picture. EXPECT
// rather than ASSERT lets the remaining cases run after a mismatch, and the case name in the
// message tells which entry of the table failed.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const auto got = decode(c.input);
    EXPECT_EQ(got.error, "") << c.name;
    EXPECT_EQ(got.picture, c.picture) << c.name;
  }
}

// Elements and attributes are matched by what follows the first colon, whether or not the prefix
// is declared. So a:b:Worksheet has the local name b:Worksheet and is skipped, while b:c:Name
// leaves its worksheet listed with an empty name. The root may have any name, and its attributes
// don't count even when it is called Worksheet. Matching is exact in case: of the lower-case
// elements only the real Row and Cell around them survive, which gives one empty cell.
TEST(DecodeNames, LocalNamesOnly) {
  check({
      {"plain", workbook("<Worksheet Name=\"A\"><Table><Row><Cell><Data>x</Data></Cell></Row></Table></Worksheet>"),
       "A{[x]}"},
      {"ss prefix everywhere",
       workbook("<ss:Worksheet ss:Name=\"A\"><ss:Table><ss:Row><ss:Cell ss:Index=\"2\"><ss:Data ss:Type=\"String\">x"
                "</ss:Data></ss:Cell></ss:Row></ss:Table></ss:Worksheet>"),
       "A{[x@2]}"},
      {"undeclared prefix", workbook("<q:Worksheet z:Name=\"A\"><w:Table><e:Row><r:Cell><t:Data>x</t:Data></r:Cell>"
                                     "</e:Row></w:Table></q:Worksheet>"),
       "A{[x]}"},
      {"root of another name",
       "<Book><Worksheet ss:Name=\"A\"><Table><Row><Cell><Data>x</Data></Cell></Row></Table></Worksheet></Book>",
       "A{[x]}"},
      {"prefixed root", "<s:Workbook xmlns:s=\"u\"><s:Worksheet s:Name=\"A\"/></s:Workbook>", "A{}"},
      {"names are case-sensitive",
       workbook("<worksheet Name=\"A\"/><Worksheet name=\"B\"><table><Row/></table><Table><row/><Row><cell/><Cell>"
                "<data>x</data></Cell></Row></Table></Worksheet>"),
       "{[~]}"},
      {"only the first colon splits", workbook("<a:b:Worksheet Name=\"A\"/><a:Worksheet b:c:Name=\"B\"/>"), "{}"},
      {"a name with a colon at the front", workbook("<:Worksheet :Name=\"A\"/>"), "A{}"},
      {"non-ASCII names", workbook("<Worksheet Name=\"日本語\"><表 属性=\"x\"/><Table><Row><Cell><Data>値</Data></Cell>"
                                   "</Row></Table></Worksheet>"),
       "日本語{[値]}"},
      {"worksheet without Name", workbook("<Worksheet><Table><Row/></Table></Worksheet>"), "{[]}"},
      {"root attributes ignored", "<Worksheet Name=\"root\"><Worksheet Name=\"A\"/></Worksheet>", "A{}"},
  });
}

// Reading follows the path worksheet, table, row, cell, data one level at a time. An element that
// doesn't belong at its level is skipped with its whole content, so a Row in a Group or a Data in
// a Comment is never taken for a real one. Likewise Index="x", which is an error on a Cell, does
// no harm on a Table, Column or Data. The picture prints no row numbers, so the case with a row
// Index of 8 shows just that no rows are filled in before it; the number itself is tested in
// DecodeRowNumbers.
TEST(DecodeSkipped, UnmatchedElementsAndTheirContent) {
  check({
      {"document properties and styles",
       workbook("<DocumentProperties xmlns=\"urn:o\"><Author>me</Author></DocumentProperties><Styles><Style ss:ID=\"s\">"
                "<Font/></Style></Styles><Worksheet Name=\"A\"/>"),
       "A{}"},
      {"worksheet inside a skipped element", workbook("<Other><Worksheet Name=\"X\"/></Other><Worksheet Name=\"A\"/>"),
       "A{}"},
      {"worksheet options and names skipped",
       workbook("<Worksheet Name=\"A\"><Names><NamedRange/></Names><Table><Column ss:Width=\"9\"/><Row><Cell><Data>x"
                "</Data></Cell></Row></Table><WorksheetOptions><Selected/></WorksheetOptions></Worksheet>"),
       "A{[x]}"},
      {"row directly under worksheet not read",
       workbook("<Worksheet Name=\"A\"><Row><Cell><Data>no</Data></Cell></Row><Table><Row/></Table></Worksheet>"),
       "A{[]}"},
      {"row nested deeper not read",
       workbook("<Worksheet Name=\"A\"><Table><Group><Row><Cell/></Row></Group><Row/></Table></Worksheet>"), "A{[]}"},
      {"cell nested deeper not read", sheet("<Row><X><Cell><Data>no</Data></Cell></X><Cell/></Row>"), "S{[~]}"},
      {"data nested in another cell child not read",
       sheet("<Row><Cell><SmartTags><Data>no</Data></SmartTags><Data>yes</Data></Cell></Row>"), "S{[yes]}"},
      {"comment of a cell not its text",
       sheet("<Row><Cell><Data>v</Data><Comment ss:Author=\"a\"><ss:Data><B>note</B></ss:Data></Comment></Cell></Row>"),
       "S{[v]}"},
      {"comment element before data", sheet("<Row><Cell><Comment><Data>note</Data></Comment></Cell></Row>"), "S{[~]}"},
      {"text in cell outside data", sheet("<Row><Cell>out<Data>in</Data>side</Cell></Row>"), "S{[in]}"},
      {"text in rows and tables ignored", sheet("t<Row>r<Cell/>r</Row>t"), "S{[~]}"},
      {"unknown attributes ignored", sheet("<Row ss:Index=\"x\" a=\"b\"><Cell ss:StyleID=\"s\" ss:Formula=\"=1\"/></Row>"),
       "S{[~]}"},
      {"row Index not read", sheet("<Row ss:Index=\"8\"><Cell/></Row>"), "S{[~]}"},
      {"Index of other elements not read",
       workbook("<Worksheet Name=\"A\" Index=\"x\"><Table Index=\"x\"><Column ss:Index=\"x\"/><Row><Cell><Data "
                "Index=\"x\">v</Data></Cell></Row></Table></Worksheet>"),
       "A{[v]}"},
      {"element named Index", workbook("<Styles><Colors><Index>x</Index></Colors></Styles><Worksheet Name=\"A\"/>"), "A{}"},
  });
}

// Rows of all tables in a worksheet go into one list in document order, and empty rows and cells
// keep their place in it, because later code finds columns by a cell's ordinal. The sizes a table
// claims must not be relied on: a claim of 1 by 1 still yields all three cells, and the product of
// the two huge counts doesn't fit in 64 bits, so it can't be used unbounded as an amount to
// reserve.
TEST(DecodePaths, RowsCellsAndTables) {
  check({
      {"two tables concatenate",
       workbook("<Worksheet Name=\"A\"><Table><Row><Cell><Data>1</Data></Cell></Row></Table><Table><Row><Cell><Data>2"
                "</Data></Cell></Row></Table></Worksheet>"),
       "A{[1][2]}"},
      {"self-closing row keeps its position", sheet("<Row/><Row><Cell><Data>x</Data></Cell></Row>"), "S{[][x]}"},
      {"self-closing cell keeps its ordinal", sheet("<Row><Cell/><Cell><Data>x</Data></Cell></Row>"), "S{[~|x]}"},
      {"empty row counts", sheet("<Row></Row><Row> </Row>"), "S{[][]}"},
      {"table attributes ignored", workbook("<Worksheet Name=\"A\"><Table ss:ExpandedColumnCount=\"x\"><Row/></Table>"
                                            "</Worksheet>"),
       "A{[]}"},
      // The table's own count of rows and columns only sizes the cell store, whatever it says.
      {"table size too small", workbook("<Worksheet Name=\"A\"><Table ss:ExpandedRowCount=\"1\" ss:ExpandedColumnCount=\"1\">"
                                        "<Row><Cell><Data>1</Data></Cell><Cell><Data>2</Data></Cell></Row>"
                                        "<Row><Cell><Data>3</Data></Cell></Row></Table></Worksheet>"),
       "A{[1|2][3]}"},
      {"table size far too large", workbook("<Worksheet Name=\"A\"><Table ss:ExpandedRowCount=\"9223372036854775807\" "
                                            "ss:ExpandedColumnCount=\"4000000000\"><Row><Cell><Data>1</Data></Cell></Row>"
                                            "</Table></Worksheet>"),
       "A{[1]}"},
      {"table size unreadable or negative", workbook("<Worksheet Name=\"A\"><Table ss:ExpandedRowCount=\"-5\" "
                                                     "ss:ExpandedColumnCount=\"&#x37;\"><Row><Cell><Data>1</Data></Cell></Row>"
                                                     "</Table></Worksheet>"),
       "A{[1]}"},
      {"several worksheets in order", workbook("<Worksheet Name=\"A\"/><Worksheet Name=\"B\"><Table/></Worksheet>"
                                               "<Worksheet Name=\"C\"><Table><Row/></Table></Worksheet>"),
       "A{};B{};C{[]}"},
      {"self-closing root", "<Workbook/>", ""},
      {"root without worksheets", "<Workbook>text</Workbook>", ""},
      {"worksheet name with a reference", workbook("<Worksheet Name=\"a&amp;b&#x4E2D;\"/>"), "a&b中{}"},
  });
}

// A cell's value is all the character data below its Data element, at whatever depth, joined in
// order; tags, comments and processing instructions add nothing and don't split it. A further Data
// in the same cell replaces the value instead of adding to it, even when it is empty. In the CDATA
// case the section ends at the last two brackets and the greater-than sign, so one bracket belongs
// to the text and the second one in the expected string is the picture's own end of row.
TEST(DecodeCellText, DataContent) {
  check({
      {"plain", sheet("<Row><Cell><Data ss:Type=\"String\">a b </Data></Cell></Row>"), "S{[a b ]}"},
      {"nothing trimmed", sheet("<Row><Cell><Data>\n  x\t </Data></Cell></Row>"), "S{[\n  x\t ]}"},
      {"cdata taken literally", sheet("<Row><Cell><Data><![CDATA[<b>&amp;]]]></Data></Cell></Row>"), "S{[<b>&amp;]]}"},
      {"text and cdata join", sheet("<Row><Cell><Data>a<![CDATA[b]]>c</Data></Cell></Row>"), "S{[abc]}"},
      {"comments add nothing", sheet("<Row><Cell><Data>a<!-- x -->b<?pi x?>c</Data></Cell></Row>"), "S{[abc]}"},
      {"rich-text runs give their text",
       sheet("<Row><Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>bold</B> and "
             "<Font html:Color=\"#FF0000\"><I>red</I></Font>.</ss:Data></Cell></Row>"),
       "S{[bold and red.]}"},
      {"bold run then plain text", sheet("<Row><Cell><Data><B>Hi</B> there</Data></Cell></Row>"), "S{[Hi there]}"},
      {"runs only", sheet("<Row><Cell><Data><Font><B>x</B></Font><Sup>2</Sup></Data></Cell></Row>"), "S{[x2]}"},
      {"data nested in a run still inside data", sheet("<Row><Cell><Data>a<U><Data>b</Data></U></Data></Cell></Row>"),
       "S{[ab]}"},
      {"last data wins", sheet("<Row><Cell><Data>1</Data><Data>2</Data></Cell></Row>"), "S{[2]}"},
      {"last data wins even empty", sheet("<Row><Cell><Data>1</Data><Data/></Cell></Row>"), "S{[~]}"},
      {"cell without data", sheet("<Row><Cell ss:StyleID=\"s1\"></Cell></Row>"), "S{[~]}"},
      {"astral character", sheet("<Row><Cell><Data>\xF0\x9F\x8D\xA3</Data></Cell></Row>"), "S{[\xF0\x9F\x8D\xA3]}"},
      {"greater-than and single brackets", sheet("<Row><Cell><Data>a>b]c]]d</Data></Cell></Row>"), "S{[a>b]c]]d]}"},
      {"references in several pieces", sheet("<Row><Cell><Data>a&lt;<B>&gt;</B>b</Data></Cell></Row>"), "S{[a<>b]}"},
  });
}

// References are resolved in cell text and attribute values alike. A surrogate code point such as
// D800 or 57343 (DFFF in hex) can't be written in UTF-8, so each gives U+FFFD, the bytes EF BF BD,
// rather than an error. Leading zeros don't count towards a limit on digits. A carriage return
// written as a reference stays one, unlike a literal one, which becomes a line feed (see
// DecodeLineEnds).
TEST(DecodeReferences, PredefinedAndCharacter) {
  check({
      {"five entities", sheet("<Row><Cell><Data>&lt;&gt;&amp;&apos;&quot;</Data></Cell></Row>"), "S{[<>&'\"]}"},
      {"decimal and hex", sheet("<Row><Cell><Data>&#65;&#x42;&#x00043;&#x4e2d;&#x1F363;</Data></Cell></Row>"),
       "S{[ABC中\xF0\x9F\x8D\xA3]}"},
      {"line feed reference", sheet("<Row><Cell><Data>a&#10;b</Data></Cell></Row>"), "S{[a\nb]}"},
      {"carriage return and line feed references", sheet("<Row><Cell><Data>a&#13;&#10;b&#xD;</Data></Cell></Row>"),
       "S{[a\r\nb\r]}"},
      {"surrogate gives replacement character", sheet("<Row><Cell><Data>&#xD800;&#57343;</Data></Cell></Row>"),
       "S{[\xEF\xBF\xBD\xEF\xBF\xBD]}"},
      {"highest character", sheet("<Row><Cell><Data>&#x10FFFF;&#xFFFD;&#9;</Data></Cell></Row>"),
       "S{[\xF4\x8F\xBF\xBF\xEF\xBF\xBD\t]}"},
      {"leading zeros", sheet("<Row><Cell><Data>&#0000065;&#x0000000000041;</Data></Cell></Row>"), "S{[AA]}"},
      {"references in attribute values", workbook("<Worksheet Name=\"&lt;&#x41;&quot;&apos;\"/>"), "<A\"'{}"},
      {"references in skipped content checked but unused", workbook("<X a=\"&amp;\">&lt;</X><Worksheet Name=\"A\"/>"),
       "A{}"},
  });
}

// A literal CR LF pair and a lone CR each become one line feed, so CR CR LF gives two. The rule
// looks at the raw input only: a CR followed by the reference &#10; is not a pair and gives two
// line feeds. Attribute values get the same treatment, but tabs and line feeds in them are kept,
// where standard XML normalization would turn them into spaces.
TEST(DecodeLineEnds, CarriageReturns) {
  check({
      {"crlf becomes lf", sheet("<Row><Cell><Data>a\r\nb</Data></Cell></Row>"), "S{[a\nb]}"},
      {"lone cr becomes lf", sheet("<Row><Cell><Data>a\rb\r</Data></Cell></Row>"), "S{[a\nb\n]}"},
      {"cr cr lf", sheet("<Row><Cell><Data>a\r\r\nb</Data></Cell></Row>"), "S{[a\n\nb]}"},
      {"in cdata", sheet("<Row><Cell><Data><![CDATA[a\r\nb\rc]]></Data></Cell></Row>"), "S{[a\nb\nc]}"},
      {"in attribute values", workbook("<Worksheet Name=\"a\r\nb\rc\"/>"), "a\nb\nc{}"},
      {"tabs and line feeds kept in attribute values", workbook("<Worksheet Name=\" a\tb\nc \"/>"), " a\tb\nc {}"},
      {"cr before a reference", sheet("<Row><Cell><Data>\r&#10;</Data></Cell></Row>"), "S{[\n\n]}"},
      {"crlf in a file", "<Workbook>\r\n<Worksheet Name=\"A\">\r\n<Table>\r\n<Row>\r\n<Cell><Data>x\r\ny</Data></Cell>"
                         "\r\n</Row>\r\n</Table>\r\n</Worksheet>\r\n</Workbook>\r\n",
       "A{[x\ny]}"},
  });
}

// The value is trimmed of white space, including Unicode spaces, and then read as a signed number;
// an empty one gives 0, the same as no Index. The smallest 64-bit number is accepted and held as
// the smallest 32-bit one. Some literals are split before the digit 7 because a hex escape takes
// as many hex digits as follow: without the split, \x80 and 7 would be read as one escape.
TEST(DecodeIndex, ReadAsSignedInteger) {
  check({
      {"plain", sheet("<Row><Cell ss:Index=\"3\"/></Row>"), "S{[~@3]}"},
      {"spaces around", sheet("<Row><Cell ss:Index=\" 7 \"/></Row>"), "S{[~@7]}"},
      {"tab and line feed around", sheet("<Row><Cell ss:Index=\"\t7\n\"/></Row>"), "S{[~@7]}"},
      {"ideographic and no-break spaces", sheet("<Row><Cell ss:Index=\"\xE3\x80\x80" "7\xC2\xA0\"/></Row>"), "S{[~@7]}"},
      {"other Unicode spaces", sheet("<Row><Cell ss:Index=\"\xE2\x80\x83\xE2\x80\xAF" "7\xE2\x81\x9F\xE1\x9A\x80\"/></Row>"),
       "S{[~@7]}"},
      {"empty gives 0", sheet("<Row><Cell ss:Index=\"\"/></Row>"), "S{[~]}"},
      {"plus sign", sheet("<Row><Cell ss:Index=\"+5\"/></Row>"), "S{[~@5]}"},
      {"negative", sheet("<Row><Cell ss:Index=\"-3\"/></Row>"), "S{[~@-3]}"},
      {"zero", sheet("<Row><Cell ss:Index=\"0\"/></Row>"), "S{[~]}"},
      {"leading zeros", sheet("<Row><Cell ss:Index=\"007\"/></Row>"), "S{[~@7]}"},
      // Larger ones are past a worksheet's last column (see DecodeLimits).
      {"largest", sheet("<Row><Cell ss:Index=\"16384\"/></Row>"), "S{[~@16384]}"},
      {"smallest", sheet("<Row><Cell ss:Index=\"-9223372036854775808\"/></Row>"), "S{[~@-2147483648]}"},  // held in 32 bits
      {"written with references", sheet("<Row><Cell ss:Index=\"&#49;&#x30;\"/></Row>"), "S{[~@10]}"},
      {"without prefix", sheet("<Row><Cell Index=\"4\"/></Row>"), "S{[~@4]}"},
      {"huge gap", sheet("<Row><Cell ss:Index=\"16384\"><Data>x</Data></Cell></Row>"), "S{[x@16384]}"},
  });
}

// Trimmed and read as Index is, but a value that can't be used gives 0 where a bad Index ends
// decoding. 9223372036854775808 is one more than a signed 64-bit number can hold, so it counts as
// unusable too. A bad last copy also wipes out a good earlier one: 4 followed by x gives 0, not 4.
TEST(DecodeMergeAcross, ReadLikeIndexButNeverFails) {
  check({
      {"plain", sheet("<Row><Cell ss:MergeAcross=\"1\"/><Cell/></Row>"), "S{[~+1|~]}"},
      {"trimmed", sheet("<Row><Cell ss:MergeAcross=\" 2\xE3\x80\x80\"/></Row>"), "S{[~+2]}"},
      {"empty gives 0", sheet("<Row><Cell ss:MergeAcross=\"\"/></Row>"), "S{[~]}"},
      {"blank gives 0", sheet("<Row><Cell ss:MergeAcross=\" \"/></Row>"), "S{[~]}"},
      {"letters give 0", sheet("<Row><Cell ss:MergeAcross=\"x\"/></Row>"), "S{[~]}"},
      {"overflow gives 0", sheet("<Row><Cell ss:MergeAcross=\"9223372036854775808\"/></Row>"), "S{[~]}"},
      {"negative kept", sheet("<Row><Cell ss:MergeAcross=\"-2\"/></Row>"), "S{[~+-2]}"},
      {"with Index", sheet("<Row><Cell ss:Index=\"3\" ss:MergeAcross=\"2\"/></Row>"), "S{[~@3+2]}"},
      {"last one stands", sheet("<Row><Cell MergeAcross=\"4\" ss:MergeAcross=\"x\"/></Row>"), "S{[~]}"},
  });
}

// Copies are recognized by local name, so Name, ss:Name and even the namespace declaration
// xmlns:Name are the same attribute here. Two attributes with an identical name are not
// well-formed XML, yet they are accepted and the last one counts. An empty last Index puts the
// value back to 0.
TEST(DecodeRepeatedAttributes, LastOneStands) {
  check({
      {"name with and without prefix", workbook("<Worksheet Name=\"a\" ss:Name=\"b\"/>"), "b{}"},
      {"name twice unprefixed", workbook("<Worksheet Name=\"a\" Name=\"c\"/>"), "c{}"},
      {"index twice", sheet("<Row><Cell ss:Index=\"2\" Index=\"5\"/></Row>"), "S{[~@5]}"},
      {"empty index last", sheet("<Row><Cell ss:Index=\"2\" Index=\"\"/></Row>"), "S{[~]}"},
      {"namespace declaration name", workbook("<Worksheet Name=\"a\" xmlns:Name=\"b\"/>"), "b{}"},
  });
  // Kept out of the table because this input must fail. It is the counterpart of the MergeAcross
  // case in which a bad copy is simply overruled.
  EXPECT_NE(decode(sheet("<Row><Cell ss:Index=\"x\" Index=\"2\"/></Row>")).error, "")
      << "every copy is applied, so a bad first one fails";
}

// What stands before the root adds nothing to the workbook, but its end has to be found correctly.
// In a DOCTYPE a closing bracket or greater-than sign can stand in a quoted string, a comment or a
// processing instruction without ending the declaration, and the internal subset case packs all of
// these together. Stray text and CDATA before the root are passed over. Decoding stops at the
// root's end tag, so neither broken markup nor a second root after it has an effect.
TEST(DecodeProlog, PassedOverButChecked) {
  check({
      {"byte-order mark", "\xEF\xBB\xBF<?xml version='1.0'?><W><Worksheet Name=\"A\"/></W>", "A{}"},
      {"declaration with encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><W/>", ""},
      {"encoding case-insensitive", "<?xml version=\"1.0\" encoding=\"utf-8\"?><W/>", ""},
      {"no declaration", "<W/>", ""},
      {"doctype with internal subset",
       "<?xml version=\"1.0\"?><!DOCTYPE W [<!ELEMENT W ANY><!ATTLIST W a CDATA \"]>\"><!ENTITY e \"<x>\">"
       "<!-- c ] > --><?p ]>?> %pe; ]><W/>",
       ""},
      {"doctype with external id", "<!DOCTYPE W PUBLIC \"-//x//y\" 'w.dtd'><W/>", ""},
      {"every kind of declaration",
       "<!DOCTYPE W SYSTEM \"w.dtd\" [\n<!ELEMENT W (a, (b | c)*, d?)+>\n<!ELEMENT a (#PCDATA | b)*>\n"
       "<!ELEMENT b (#PCDATA)>\n<!ELEMENT c EMPTY>\n<!ELEMENT d ANY>\n"
       "<!ATTLIST W x CDATA #IMPLIED y (p|q) \"p\" z NOTATION (n) #REQUIRED i ID #IMPLIED f CDATA #FIXED 'a&amp;b'>\n"
       "<!ENTITY e \"<x>&#65;&e2;\">\n<!ENTITY % p 'q'>\n<!ENTITY u SYSTEM \"u.bin\" NDATA n>\n"
       "<!NOTATION n PUBLIC \"-//n\">\n%p;\n]>\n<W/>",
       ""},
      {"comments, pis and white space", "<!-- a -->\n<?mso-application progid=\"Excel.Sheet\"?>\n\t<W/>", ""},
      {"text and cdata before the root", "junk &amp; <![CDATA[<x>]]>more<W/>", ""},
      {"white space before the declaration", "\t\t<?xml version=\"1.0\"?><W/>", ""},
      {"garbage after the root", "<W><Worksheet Name=\"A\"/></W><<<&bogus;\xFF</X>", "A{}"},
      {"second root after the first", "<W/><W><Worksheet Name=\"A\"/></W>", ""},
      {"declaration written otherwise not examined", "<?xml version = \"2.0\" encoding=latin1?><W/>", ""},
  });
}

// The filter decides by name whether a worksheet's rows are kept. A refused worksheet keeps its
// entry, so positions in the list of sheets are the same with and without a filter.
TEST(DecodeFilter, RefusedWorksheetsStayListedWithoutRows) {
  // Both worksheets hold a row, so an empty pair of braces in a picture below can come only from
  // the filter.
  const std::string doc =
      workbook("<Worksheet Name=\"A\"><Table><Row><Cell><Data>a</Data></Cell></Row></Table></Worksheet>"
               "<Worksheet Name=\"B\"><Table><Row><Cell><Data>b</Data></Cell></Row></Table></Worksheet>");
  const SheetFilter onlyB = [](std::string_view name) { return name == "B"; };
  EXPECT_EQ(decode(doc, onlyB).picture, "A{};B{[b]}");
  // Refusing every worksheet is no error: the names remain and the rows are gone.
  EXPECT_EQ(decode(doc, [](std::string_view) { return false; }).picture, "A{};B{}");
  EXPECT_EQ(decode(doc).picture, "A{[a]};B{[b]}");
  // A refused worksheet is still checked, Index included.
  const auto bad = decode(workbook("<Worksheet Name=\"A\"><Table><Row><Cell ss:Index=\"x\"/></Row></Table></Worksheet>"),
                          onlyB);
  EXPECT_EQ(bad.error, "XML syntax error on line 3: invalid Index \"x\"");
  const auto badRef = decode(workbook("<Worksheet Name=\"A\"><Table><Row><Cell><Data>&#1;</Data></Cell></Row></Table>"
                                      "</Worksheet>"),
                             onlyB);
  // U+0001 is not a character XML allows, even as a reference. The reference is checked although
  // the text it stands in is thrown away.
  EXPECT_EQ(badRef.error, "XML syntax error on line 3: invalid character reference &#1;");
}

// Cell values are views, not strings of their own. Text that can be used as it stands points into
// the input, so the input must outlive the workbook; text that decoding changes, such as a
// resolved reference, points into storage that belongs to the workbook.
TEST(DecodeValues, ViewsIntoInputOrStore) {
  // A named string rather than a temporary, because the first cell's value points into it until
  // the end of the test.
  const std::string doc = sheet("<Row><Cell><Data>plain</Data></Cell><Cell><Data>a&amp;b</Data></Cell></Row>");
  Workbook book;
  ASSERT_TRUE(decodeWorkbook(doc, book).ok());
  const auto& cells = book.sheets.at(0).rows.at(0).cells();
  // ASSERT, because the lines below index both cells.
  ASSERT_EQ(cells.size(), 2u);
  const char* begin = doc.data();
  const char* end = doc.data() + doc.size();
  EXPECT_TRUE(cells[0].value.data() >= begin && cells[0].value.data() < end) << "verbatim text is not copied";
  EXPECT_EQ(cells[1].value, "a&b");
  // The value a&b stands nowhere in the input as such, where the text is a&amp;b, so it has to lie
  // outside the input's bytes.
  EXPECT_FALSE(cells[1].value.data() >= begin && cells[1].value.data() < end);
  // Moving the workbook keeps every view valid.
  Workbook moved = std::move(book);
  // The view must survive the move, so the storage behind rewritten texts has to change owner
  // without its bytes moving. A store that kept short texts inside the Workbook object itself
  // would break this.
  EXPECT_EQ(moved.sheets.at(0).rows.at(0).cells()[1].value, "a&b");
}

// Storage for rewritten texts has to grow without moving what is already in it, since earlier
// cells hold views into it. 5000 short texts make it grow, one text of 100,001 bytes asks for a
// large piece at once, and reading all of them afterwards shows that none was moved or
// overwritten.
TEST(DecodeValues, ManyRewrittenTextsAndALargeOne) {
  std::string rows;
  // The reference in each text forces a rewrite. Without it the values would be views into the
  // input and the store would not be used.
  for (int i = 0; i < 5000; ++i) rows += "<Row><Cell><Data>" + std::to_string(i) + "&amp;</Data></Cell></Row>";
  const std::string big(100000, 'x');
  rows += "<Row><Cell><Data>" + big + "&#10;</Data></Cell></Row>";
  Workbook book;
  // The input is a temporary and is gone after this statement. That is fine here because each
  // value read below was rewritten and so lives in the workbook; a check on verbatim text would
  // need the input in a variable, as in the test above.
  ASSERT_TRUE(decodeWorkbook(sheet(rows), book).ok());
  const Sheet& s = book.sheets.at(0);
  ASSERT_EQ(s.rows.size(), 5001u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(s.rows[i].cells()[0].value, std::to_string(i) + "&");
  EXPECT_EQ(s.rows[5000].cells()[0].value, big + "\n");
}

// Decoding into a used Workbook replaces its content instead of adding to it, so the result is B
// alone and not A and B.
TEST(DecodeValues, OutputIsClearedFirst) {
  // Both inputs stay in variables because sheet names, too, may be views into them.
  const std::string first = workbook("<Worksheet Name=\"A\"/>");
  const std::string second = workbook("<Worksheet Name=\"B\"/>");
  Workbook book;
  ASSERT_TRUE(decodeWorkbook(first, book).ok());
  ASSERT_TRUE(decodeWorkbook(second, book).ok());
  EXPECT_EQ(testing::picture(book), "B{}");
}

// Cells are kept in chunks that a row never straddles: rows around a chunk's end, a row
// filling a chunk, two worksheets, and the same Workbook decoded into again (its chunks
// reused) give every cell where it belongs, and a failure still names its column.
TEST(DecodeValues, RowsAcrossTheCellChunks) {
  // Builds worksheets A and B with the same table. The row numbered longRow gets 16,384 cells and
  // the others cellsPerRow; a longRow of -1 matches no row, so the table has no long one.
  const auto document = [](int rows, int cellsPerRow, int longRow, const std::string& tag) {
    std::string table;
    for (int r = 0; r < rows; ++r) {
      table += "<Row>";
      const int cells = r == longRow ? 16384 : cellsPerRow;
      for (int c = 0; c < cells; ++c) {
        // The text is made of tag, row and column, such as a1500.16383, so it is different for
        // each cell of a table. A cell stored in the wrong place, or left over from a decode with
        // another tag, can't pass for the right one.
        table += "<Cell><Data ss:Type=\"String\">" + tag + std::to_string(r) + "." + std::to_string(c) + "</Data></Cell>";
      }
      table += "</Row>\n";
    }
    return workbook("<Worksheet ss:Name=\"A\"><Table>" + table + "</Table></Worksheet><Worksheet ss:Name=\"B\"><Table>" +
                    table + "</Table></Worksheet>");
  };
  // Recomputes each text the way document builds it and compares cell by cell. A failed ASSERT in
  // a lambda leaves only the lambda, so the test itself goes on to its next step.
  const auto expectCells = [](const Workbook& book, int rows, int cellsPerRow, int longRow, const std::string& tag) {
    ASSERT_EQ(book.sheets.size(), 2u);
    for (const Sheet& s : book.sheets) {
      ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(rows));
      for (int r = 0; r < rows; ++r) {
        const std::span<const Cell> cells = s.rows[static_cast<std::size_t>(r)].cells();
        // The sizes are compared before the texts, because the loop below runs over the cells that
        // are there and would not notice missing ones.
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(r == longRow ? 16384 : cellsPerRow)) << r;
        for (std::size_t c = 0; c < cells.size(); ++c) {
          ASSERT_EQ(cells[c].value, tag + std::to_string(r) + "." + std::to_string(c)) << s.name << " " << r;
        }
      }
    }
  };
  // The count per worksheet is 2,999 rows of 7 cells, which is 20,993, plus the long row's 16,384.
  // The rows before the long one leave a chunk partly filled, so the long row has to start on a
  // fresh one.
  const std::string large = document(3000, 7, 1500, "a");  // 2 x 37,377 cells, one row of 16,384 (a whole chunk)
  const std::string small = document(50, 3, -1, "b");
  Workbook book;
  ASSERT_TRUE(decodeWorkbook(large, book).ok());
  expectCells(book, 3000, 7, 1500, "a");
  // Large, small, large: the second decode must not show cells left over from the first, and the
  // third must be able to grow again from chunks that were in use before.
  ASSERT_TRUE(decodeWorkbook(small, book).ok());
  expectCells(book, 50, 3, -1, "b");
  ASSERT_TRUE(decodeWorkbook(large, book).ok());
  expectCells(book, 3000, 7, 1500, "a");

  // A fault in the 16,384th cell of the long row, after its cells moved to a chunk of their own.
  std::string faulty = large;
  const std::string lastOfLong = "a1500.16383</Data>";
  // Both worksheets contain this text, and find returns the first match, so the fault lands in
  // worksheet A. The added reference is one XML doesn't allow, which makes decoding fail in
  // exactly this cell.
  faulty.replace(faulty.find(lastOfLong), lastOfLong.size(), "a1500.16383&#1;</Data>");
  const DecodeFailure failure = decodeWorkbook(faulty, book);
  ASSERT_FALSE(failure.ok());
  EXPECT_EQ(failure.sheetName, "A");
  // Row numbers count from 1, so the row with index 1500 is 1501. The column below counts from 0,
  // so the 16,384th cell is 16383.
  EXPECT_EQ(failure.rowNumber, 1501);
  EXPECT_EQ(failure.column, 16383);
}

// Decoded rows walked with nextColumn, the way the sheet export places cells.
std::vector<std::vector<std::int64_t>> columns(const std::string& doc) {
  Workbook book;
  // EXPECT and not ASSERT, because ASSERT returns without a value and works only in functions that
  // return void.
  EXPECT_TRUE(decodeWorkbook(doc, book).ok());
  std::vector<std::vector<std::int64_t>> rows;
  for (const Row& row : book.sheets.at(0).rows) {
    std::vector<std::int64_t> positions;
    std::int64_t offset = 0;  // fresh for every row
    for (std::size_t ordinal = 0; ordinal < row.cells().size(); ++ordinal) {
      // A cell's column follows from its own attributes, its ordinal in the row and the offset
      // that the cells before it have built up. The calls therefore have to run from left to
      // right, each with the offset the previous one returned; skipping a cell would put the later
      // ones in the wrong column.
      const ColumnStep step = nextColumn(row.cells()[ordinal], static_cast<std::int64_t>(ordinal), offset);
      positions.push_back(step.column);
      offset = step.offset;
    }
    rows.push_back(positions);
  }
  return rows;
}

// Columns count from 0 while Index counts from 1, so the expected numbers are one lower than the
// Index written. The helper reads only the first worksheet and returns one list per row.
TEST(DecodeColumns, PositionsOfDecodedCells) {
  using Rows = std::vector<std::vector<std::int64_t>>;
  // With no Index the column is simply the ordinal.
  EXPECT_EQ(columns(sheet("<Row><Cell/><Cell/><Cell/></Row>")), (Rows{{0, 1, 2}}));
  // Index 5 is column 4, and the cell after it goes on from there to column 5 although its ordinal
  // is 2.
  EXPECT_EQ(columns(sheet("<Row><Cell/><Cell ss:Index=\"5\"/><Cell/></Row>")), (Rows{{0, 4, 5}}));
  // An Index may also lead back. After columns 2 and 3, Index 2 gives column 1 and the next cell
  // gets column 2 again, so the columns of a row are neither sorted nor unique.
  EXPECT_EQ(columns(sheet("<Row><Cell ss:Index=\"3\"/><Cell/><Cell ss:Index=\"2\"/><Cell/></Row>")), (Rows{{2, 3, 1, 2}}));
  // A negative Index never yields a negative column: the cell stays at 0 and the next one follows
  // at 1.
  EXPECT_EQ(columns(sheet("<Row><Cell ss:Index=\"-4\"/><Cell/></Row>")), (Rows{{0, 1}}));
  EXPECT_EQ(columns(sheet("<Row><Cell ss:Index=\"1\"/><Cell/></Row>")), (Rows{{0, 1}}));
  // The self-closing row and the one with an end tag both still have an entry in the result.
  EXPECT_EQ(columns(sheet("<Row/><Row></Row>")), (Rows{{}, {}})) << "empty rows give no positions";
  // The offset of one row never carries into the next.
  EXPECT_EQ(columns(sheet("<Row><Cell ss:Index=\"4\"/><Cell/></Row><Row><Cell/><Cell/></Row>")), (Rows{{3, 4}, {0, 1}}));
  // A merged cell moves the cells after it on (Excel writes no Index on them).
  EXPECT_EQ(columns(sheet("<Row><Cell ss:MergeAcross=\"1\"/><Cell/></Row>")), (Rows{{0, 2}}));
  // Index 3 puts the cell in column 2. Its merge takes in two more columns, 3 and 4, so the next
  // cell is in column 5.
  EXPECT_EQ(columns(sheet("<Row><Cell ss:Index=\"3\" ss:MergeAcross=\"2\"/><Cell/></Row>")), (Rows{{2, 5}}));
  // An unreadable merge counts as 0, so the next cell follows directly.
  EXPECT_EQ(columns(sheet("<Row><Cell ss:MergeAcross=\"x\"/><Cell/></Row>")), (Rows{{0, 1}}));
}

}  // namespace
}  // namespace langexport

namespace langexport {
namespace {

// Every worksheet's row numbers, as "Name:1,2,3" joined by ';'.
std::string rowNumbers(std::string_view doc, const DecodeOptions& options) {
  // Row numbers are checked apart from the pictures because testing::picture doesn't print them.
  Workbook book;
  // Goes on after a failure, because a function that returns a string can't use ASSERT; the
  // comparison in the caller then fails as well.
  EXPECT_TRUE(decodeWorkbook(doc, book, {}, options).ok()) << doc;
  std::string s;
  for (const Sheet& sh : book.sheets) {
    if (!s.empty()) s += ';';
    s.append(sh.name).append(":");
    for (std::size_t r = 0; r < sh.rows.size(); ++r) s.append(r == 0 ? "" : ",").append(std::to_string(sh.rows[r].number));
  }
  return s;
}

// A row the way Excel writes it, one tag or cell per line, so that the fast path takes it
// once its head has been read.
std::string excelRow(std::string_view head) {
  // Begins with a line feed and ends right after the end tag, so rows can be put one behind
  // another and each still starts on a line of its own.
  return "\n   " + std::string(head) + "\n    <Cell ss:StyleID=\"s62\"><Data ss:Type=\"String\">text</Data></Cell>\n   </Row>";
}

// A row's number is its Index, or one more than the previous row's, starting from 1 in each
// worksheet. Indexes are taken as they are: they may repeat (5,5,5) or go back (10, then 3), and
// the next row counts on from the latest. An Index that is 0, negative, empty, not a number or too
// large is treated as missing and doesn't fail, unlike a cell's. A second table in the same
// worksheet goes on counting.
TEST(DecodeRowNumbers, IndexOrOneBelowThePrevious) {
  const std::string plain = excelRow("<Row>");
  // The Index stands behind another attribute. Repeating this head checks that a replayed row
  // takes its number from the Index again, giving 5,5,5, and doesn't just count on from the row
  // before.
  const std::string at5 = excelRow("<Row ss:AutoFitHeight=\"0\" ss:Index=\"5\">");
  const struct {
    const char* name;
    std::string input;
    std::string numbers;
  } cases[] = {
      {"no Index", sheet(plain + plain + plain), "S:1,2,3"},
      {"Index, then one below", sheet(plain + at5 + plain + plain), "S:1,5,6,7"},
      {"the same head replayed", sheet(at5 + at5 + at5 + plain), "S:5,5,5,6"},
      {"any prefix", sheet("<Row x:Index=\"3\"/><Row Index=\"8\"/><Row/>"), "S:3,8,9"},
      {"last copy stands", sheet("<Row ss:Index=\"3\" ss:Index=\"6\"/><Row/>"), "S:6,7"},
      {"lower than before", sheet("<Row ss:Index=\"10\"/><Row ss:Index=\"3\"/><Row/>"), "S:10,3,4"},
      {"trimmed, with a reference", sheet("<Row ss:Index=\" 4&#10;\"/><Row ss:Index=\"&#55;\"/>"), "S:4,7"},
      {"unusable ones count as absent",
       sheet("<Row ss:Index=\"0\"/><Row ss:Index=\"-3\"/><Row ss:Index=\"x\"/><Row ss:Index=\"\"/>"
             "<Row ss:Index=\"a&#10;b\"/><Row ss:Index=\"99999999999999999999\"/>"),
       "S:1,2,3,4,5,6"},
      {"a second table continues the count",
       workbook("<Worksheet ss:Name=\"S\"><Table>" + plain + plain + "</Table><Table>" + plain + "</Table></Worksheet>"),
       "S:1,2,3"},
      {"each worksheet counts afresh",
       workbook("<Worksheet ss:Name=\"A\"><Table>" + at5 + "</Table></Worksheet><Worksheet ss:Name=\"B\"><Table>" +
                plain + "</Table></Worksheet>"),
       "A:5;B:1"},
      {"skipped rows are no rows", sheet("<x><Row/></x><Row/>"), "S:1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rowNumbers(c.input, DecodeOptions{}), c.numbers) << c.name;
    // The same inputs with the first two options off, so that known rows are not replayed. Both
    // ways of reading have to agree on the numbers, or a result would depend on how the file
    // happens to be laid out.
    EXPECT_EQ(rowNumbers(c.input, DecodeOptions{false, false}), c.numbers) << c.name << ", read afresh";
  }
}

}  // namespace
}  // namespace langexport

namespace langexport {
namespace {

// A look is what decides how a cell's value is shown: its type, its number format and whether its
// text differs from what would be displayed. Hidden rows and columns and merged areas are recorded
// with them. The test reads one input with and without replayed rows and expects the same looks
// both times.
TEST(DecodeLooks, KeptWhenAskedAlikeReadWholeOrTagByTag) {
  // The format of Default applies to cells that name no style. A style without a format takes its
  // parent's, so child gets 0%. loop1 and loop2 are each other's parent: following them must come
  // to an end, and the result is no format. The ID q&amp; has to be matched after its reference is
  // resolved, on the style and on the cell.
  const std::string styles =
      "<Styles><Style ss:ID=\"Default\"><NumberFormat ss:Format=\"@\"/></Style>"
      "<Style ss:ID=\"p\"><NumberFormat ss:Format=\"0%\"/></Style><Style ss:ID=\"child\" ss:Parent=\"p\"/>"
      "<Style ss:ID=\"loop1\" ss:Parent=\"loop2\"/><Style ss:ID=\"loop2\" ss:Parent=\"loop1\"/>"
      "<Style ss:ID=\"q&amp;\"><NumberFormat ss:Format=\"&quot;x&quot;0\"/></Style></Styles>";
  // The first Column takes column 0. The second has Index 3 and Span 1, so it hides columns 2 and
  // 3, written 2+2 below; the third follows at column 4, written 4+1. The merge starts in the
  // third row at column 1 and reaches two rows down and one column across, which gives rows 3-5
  // and columns 1-2. Hidden="0" doesn't hide a row, so only row position 1 is listed.
  const std::string rows =
      "<Column ss:Width=\"9\"/><Column ss:Index=\"3\" ss:Hidden=\"1\" ss:Span=\"1\"/><Column ss:Hidden=\"1\"/>"
      "<Row><Cell ss:StyleID=\"p\"><Data ss:Type=\"Number\">0.5</Data></Cell><Cell><Data ss:Type=\"String\">a</Data></Cell></Row>"
      "<Row ss:Hidden=\"1\"><Cell ss:StyleID=\"child\"><Data ss:Type=\"Number\">1</Data></Cell>"
      "<Cell ss:StyleID=\"loop1\"><Data ss:Type=\"Boolean\">1</Data></Cell></Row>"
      "<Row><Cell ss:StyleID=\"p\"><Data ss:Type=\"Number\">0.5</Data></Cell><Cell ss:MergeDown=\"2\" ss:MergeAcross=\"1\"/>"
      "<Cell ss:StyleID=\"q&amp;\"><Data ss:Type=\"Error\">#N/A</Data></Cell></Row>"
      "<Row ss:Hidden=\"0\"><Cell><Data ss:Type=\"DateTime\">2026-01-02T00:00:00.000</Data></Cell></Row>"
      // Numbers whose text decides: the same heads again and again, replayed after the first.
      "<Row><Cell><Data ss:Type=\"Number\">1001</Data></Cell></Row>"
      "<Row><Cell><Data ss:Type=\"Number\">0.30000000000000004</Data></Cell></Row>"
      "<Row><Cell><Data ss:Type=\"Number\">12345678901234567</Data></Cell></Row>"
      "<Row><Cell ss:StyleID=\"loop1\"><Data ss:Type=\"Number\">1.0</Data></Cell></Row>"
      "<Row><Cell ss:StyleID=\"loop1\"><Data ss:Type=\"Number\">1.5</Data></Cell></Row>"
      "<Row><Cell ss:StyleID=\"loop1\"><Data ss:Type=\"Number\">1.50</Data></Cell></Row>";
  // T has the same rows as S, so the lack of looks in T can come only from the filter.
  const std::string input = workbook(styles + "<Worksheet ss:Name=\"S\"><Table>" + rows + "</Table></Worksheet>" +
                                     "<Worksheet ss:Name=\"T\"><Table>" + rows + "</Table></Worksheet>");
  // Entries start with row position and cell ordinal, both counted from 0. A plain number whose
  // text is what would be shown has no entry: 1001 in row 4 and 1.5 in row 8 are missing. 1.0 and
  // 1.50 are marked unlike because the number would be shown without the zeros. The 17-digit
  // integer is marked lost, since a double can't hold it exactly.
  const std::string expected =
      // The text cells show as the table gets them: not kept. The Boolean shows TRUE or FALSE.
      "0.0:Number:0%:0 1.0:Number:0%:0 1.1:Boolean::0 2.0:Number:0%:0 2.2:Error:\"x\"0:0 "
      "3.0:DateTime:@:0 5.0:Number:@:0:unlike 6.0:Number:@:0:lost 7.0:Number::0:unlike 9.0:Number::0:unlike "
      "rows 1 columns 2+2 4+1 merges 3-5:1-2";
  const SheetFilter onlyS = [](std::string_view name) { return name == "S"; };
  // The third option asks for looks; the first two switch the replaying of rows on and off.
  for (const DecodeOptions options : {DecodeOptions{true, true, true}, DecodeOptions{false, false, true}}) {
    Workbook book;
    ASSERT_TRUE(decodeWorkbook(input, book, onlyS, options).ok());
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(testing::looksPicture(book.sheets[0]), expected) << options.replayRows;
    EXPECT_EQ(testing::looksPicture(book.sheets[1]), "rows columns merges") << "a sheet whose rows are not kept keeps no looks";
  }
  // The default options keep no looks, although this input has plenty of them.
  Workbook plain;
  ASSERT_TRUE(decodeWorkbook(input, plain).ok());
  EXPECT_EQ(testing::looksPicture(plain.sheets[0]), "rows columns merges") << "looks are kept only when asked";
}

}  // namespace
}  // namespace langexport

namespace langexport {
namespace {

// A row's empty last cells cost no record when dropped, and every position read through the
// rows stays: row positions and numbers, cell ordinals and columns, and the looks; read whole
// or tag by tag, with looks or without.
TEST(DecodeEmptyCells, DroppedWithEveryPositionKept) {
  // These three pieces make up most of the rows below: a text always needs its record, an empty
  // cell with just a style can do without one, and a number is a cell that also has a look.
  const std::string text = "<Cell><Data ss:Type=\"String\">t</Data></Cell>";
  const std::string empty = "<Cell ss:StyleID=\"s62\"/>";
  const std::string number = "<Cell><Data ss:Type=\"Number\">1</Data></Cell>";
  const struct {
    const char* name;
    std::string rows;
    // Counted without looks. A cell needs a record when it has text or a span: of the five cells
    // in the second case two are stored, and a cell with MergeAcross is stored though it has no
    // text.
    std::size_t storedWhenDropped;
    // Can be lower than the number of rows: eight rows with two texts store two. Empty rows with
    // an Index of their own are different, since the numbering depends on them: in that case six
    // rows store four, though only two hold text.
    std::size_t rowsStoredWhenDropped;
  } cases[] = {
      {"empty cells after the last text", "<Row>" + text + empty + empty + "</Row><Row>" + text + text + "</Row>", 3, 2},
      {"empty cells between texts", "<Row>" + empty + text + empty + text + empty + "</Row>", 2, 1},
      {"a row of empty cells", "<Row>" + empty + empty + empty + "</Row><Row ss:Index=\"7\">" + text + "</Row><Row/>", 1, 1},
      {"an empty cell with an Index at the end", "<Row>" + text + "<Cell ss:Index=\"9\"/></Row>", 1, 1},
      {"an empty Data at the end", "<Row>" + text + "<Cell><Data ss:Type=\"String\"></Data></Cell></Row>", 1, 1},
      {"a span at the end stays", "<Row>" + text + "<Cell ss:MergeAcross=\"2\"/>" + empty + "</Row>", 2, 1},
      {"a merge down at the end", "<Row>" + text + "<Cell ss:MergeDown=\"1\"/></Row><Row>" + text + "</Row>", 2, 2},
      {"an empty number at the end",
       "<Row>" + text + "<Cell><Data ss:Type=\"Number\"></Data></Cell><Cell ss:Formula=\"=A1\"/></Row>", 1, 1},
      {"the same row again and again, replayed",
       "<Row>" + text + empty + "</Row><Row>" + text + empty + "</Row><Row>" + text + empty + "</Row>", 3, 3},
      {"empty rows first, between and last",
       "<Row/><Row>" + empty + "</Row><Row>" + text + "</Row><Row/><Row/><Row>" + text + "</Row><Row/><Row>" + empty + "</Row>",
       2, 2},
      {"empty rows with an Index keep their number",
       "<Row ss:Index=\"3\"/><Row/><Row>" + text + "</Row><Row ss:Index=\"9\">" + empty + "</Row><Row/><Row>" + text + "</Row>",
       2, 4},
      {"an empty cell with an Index moves the next one",
       "<Row>" + text + "<Cell ss:Index=\"5\"/>" + text + empty + "<Cell ss:Index=\"9\"/>" + empty + text + "</Row>", 3, 1},
      {"an empty cell with an Index back", "<Row>" + text + text + text + "<Cell ss:Index=\"1\"/>" + text + "</Row>", 4, 1},
      {"a span between texts stays", "<Row>" + text + empty + "<Cell ss:MergeAcross=\"3\"/>" + empty + text + "</Row>", 3, 1},
      {"a looked cell between texts",
       "<Row>" + text + empty + number + empty + "<Cell><Data ss:Type=\"Error\">#N/A</Data></Cell>" + empty + text + "</Row>", 4,
       1},
  };
  // Each case is decoded twice, keeping and dropping empty cells, under the four combinations of
  // replay and looks. The full decode serves as the expected result, so a case needs no positions
  // of its own, only the two counts.
  for (const auto& c : cases) {
    // In a variable, because both workbooks hold views into it while they are compared.
    const std::string input = sheet(c.rows);
    for (const bool replay : {true, false}) {
      for (const bool looks : {false, true}) {
        DecodeOptions keeping{replay, replay, looks};
        DecodeOptions dropping = keeping;
        dropping.dropEmptyCells = true;
        Workbook kept;
        Workbook dropped;
        // ASSERT, because the comparisons below index the first worksheet of both workbooks.
        ASSERT_TRUE(decodeWorkbook(input, kept, {}, keeping).ok()) << c.name;
        ASSERT_TRUE(decodeWorkbook(input, dropped, {}, dropping).ok()) << c.name;
        const std::string how = std::string(c.name) + (replay ? ", replayed" : ", read afresh") + (looks ? ", looks" : "");
        // Dropped cells still have to count for the ones after them. In the case with Index 5 and
        // Index 9 on empty cells, the second text is in column 5 and the last in column 10,
        // although neither empty cell has a record once dropped.
        EXPECT_EQ(testkit::positionsPicture(dropped.sheets[0]), testkit::positionsPicture(kept.sheets[0])) << how;
        EXPECT_EQ(testing::looksPicture(dropped.sheets[0]), testing::looksPicture(kept.sheets[0])) << how;
        // rowCount includes rows that have no record, so it must not change when empty rows are
        // dropped, while storedRows counts the records.
        EXPECT_EQ(rowCount(dropped.sheets[0]), rowCount(kept.sheets[0])) << how;
        // Without dropping, each row has its record, empty or not; this shows that the savings
        // below come from the option alone.
        EXPECT_EQ(testkit::storedRows(kept.sheets[0]), rowCount(kept.sheets[0])) << how;
        // The listed counts hold only without looks. With looks on, just the positions and the
        // looks themselves are compared.
        if (!looks) {
          EXPECT_EQ(testkit::storedCells(dropped.sheets[0]), c.storedWhenDropped) << how;
          EXPECT_EQ(testkit::storedRows(dropped.sheets[0]), c.rowsStoredWhenDropped) << how;
        }
      }
    }
  }
}

}  // namespace
}  // namespace langexport
