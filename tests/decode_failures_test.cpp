// decodeWorkbook's failures: every way a document is refused, with its text and line,
// and what the workbook keeps when decoding stops part way.
#include "workbook/decode_workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decode_test_util.h"

namespace langexport {
namespace {

using testing::decode;
using testing::sheet;
using testing::workbook;

struct Failure {
  const char* name;
  std::string input;
  std::string error;  // the whole failure text
};

void check(const std::vector<Failure>& cases) {
  for (const Failure& c : cases) EXPECT_EQ(decode(c.input).error, c.error) << c.name;
}

std::string syntax(int line, const std::string& reason) {
  return "XML syntax error on line " + std::to_string(line) + ": " + reason;
}

TEST(DecodeFailures, NoElement) {
  check({
      {"empty input", "", "EOF"},
      {"declaration only", "<?xml version=\"1.0\"?>\n", "EOF"},
      {"comments and white space", "<!-- a -->\n \t\r\n<!-- b -->", "EOF"},
      {"byte-order mark only", "\xEF\xBB\xBF", "EOF"},
      {"text only", "just text", "EOF"},
      {"doctype only", "<!DOCTYPE W>", "EOF"},
  });
}

TEST(DecodeFailures, Markup) {
  check({
      {"mismatched end tag", "<W>\n<Worksheet>\n</W>", syntax(3, "expected </Worksheet>")},
      {"end tag of another prefix", "<W><ss:Row></Row></W>", syntax(1, "expected </ss:Row>")},
      {"end tag before any element", "</W>", syntax(1, "end tag </W> without a start tag")},
      {"attribute without value", "<W>\n\n<CORRUPTED DATA>\n</W>", syntax(3, "attribute DATA has no value")},
      {"attribute without value at the end", "<W a>", syntax(1, "attribute a has no value")},
      {"unquoted value", "<W a=1/>", syntax(1, "value of attribute a is not quoted")},
      {"less-than in a value", "<W a=\"x<y\"/>", syntax(1, "'<' in an attribute value")},
      {"no space between attributes", "<W a=\"1\"b=\"2\"/>", syntax(1, "unexpected character in <W>")},
      {"bad element name", "<W><1a/></W>", syntax(1, "invalid element name")},
      {"space before element name", "<W>< a/></W>", syntax(1, "invalid element name")},
      {"bad end tag", "<W></ W>", syntax(1, "invalid end tag")},
      {"junk in an end tag", "<W></W x>", syntax(1, "expected '>' in </W>")},
      {"slash without close", "<W/ >", syntax(1, "expected '>' after '/' in <W>")},
      {"cdata end outside cdata", "<W>a]]>b</W>", syntax(1, "\"]]>\" outside a CDATA section")},
      {"cdata end before the root", "]]><W/>", syntax(1, "\"]]>\" outside a CDATA section")},
      {"double hyphen in a comment", "<W><!-- a -- b --></W>", syntax(1, "\"--\" inside a comment")},
      {"comment ending in three hyphens", "<W><!-- a ---></W>", syntax(1, "\"--\" inside a comment")},
      {"unterminated comment", "<W>\n<!-- a", syntax(2, "unterminated comment")},
      {"unterminated cdata", "<W><![CDATA[ a", syntax(1, "unterminated CDATA section")},
      {"unterminated pi", "<W><?p a", syntax(1, "unterminated processing instruction")},
      {"pi without target", "<W><? a?></W>", syntax(1, "invalid processing instruction target")},
      {"reserved pi target", "<W><?XML x?></W>", syntax(1, "reserved processing instruction target XML")},
      {"doctype inside the root", "<W><!DOCTYPE W></W>", syntax(1, "unexpected markup after <!")},
      {"second doctype", "<!DOCTYPE W><!DOCTYPE W><W/>", syntax(1, "unexpected markup after <!")},
      {"malformed doctype", "<!DOCTYPE W [ junk ]><W/>", syntax(1, "malformed document type declaration")},
      {"unclosed internal subset", "<!DOCTYPE W [ <!ELEMENT W ANY>", syntax(1, "unterminated document type declaration")},
      {"element declaration without content", "<!DOCTYPE W [\n<!ELEMENT W>]><W/>", syntax(2, "expected whitespace")},
      {"mixed separators in a group", "<!DOCTYPE W [<!ELEMENT W (a,b|c)>]><W/>", syntax(1, "',' and '|' mixed in one group")},
      {"mixed content without star", "<!DOCTYPE W [<!ELEMENT W (#PCDATA|a)>]><W/>",
       syntax(1, "expected ')*' closing mixed content")},
      {"unknown attribute type", "<!DOCTYPE W [<!ATTLIST W a STRING #IMPLIED>]><W/>", syntax(1, "expected '('")},
      {"less-than in a default value", "<!DOCTYPE W [<!ATTLIST W a CDATA \"<\">]><W/>",
       syntax(1, "'<' in an attribute value")},
      {"parameter entity inside a declaration", "<!DOCTYPE W [<!ENTITY e \"%p;\">]><W/>",
       syntax(1, "parameter entity reference inside a declaration")},
      {"bad character reference in an entity value", "<!DOCTYPE W [<!ENTITY e \"&#0;\">]><W/>",
       syntax(1, "invalid character reference &#0;")},
      {"lowercase keyword", "<!DOCTYPE W [<!NOTATION n system \"x\">]><W/>", syntax(1, "expected SYSTEM or PUBLIC")},
      {"conditional section in the internal subset", "<!DOCTYPE W [<![INCLUDE[]]>]><W/>",
       syntax(1, "malformed document type declaration")},
      {"cut in a start tag", "<W><Row a=\"1\"", syntax(1, "unexpected end of file in <Row>")},
      {"cut in an attribute value", "<W><Row a=\"1", syntax(1, "unexpected end of file in an attribute value")},
      {"ends inside an element", "<W>\n<Worksheet>\n", syntax(3, "unexpected end of file, expected </Worksheet>")},
      {"ends inside the root", "<W>", syntax(1, "unexpected end of file, expected </W>")},
      {"markup bang", "<W><!x></W>", syntax(1, "unexpected markup after <!")},
  });
}

TEST(DecodeFailures, References) {
  check({
      {"capital X", sheet("<Row><Cell><Data>&#X41;</Data></Cell></Row>"), syntax(3, "invalid character reference &#X41;")},
      {"reference to 0", sheet("<Row><Cell><Data>&#0;</Data></Cell></Row>"), syntax(3, "invalid character reference &#0;")},
      {"reference to 1", "<W>&#1;</W>", syntax(1, "invalid character reference &#1;")},
      {"reference to U+0007", "<W>\n&#x7;</W>", syntax(2, "invalid character reference &#x7;")},
      {"reference to U+FFFE", "<W>&#xFFFE;</W>", syntax(1, "invalid character reference &#xFFFE;")},
      {"above U+10FFFF", "<W>&#x110000;</W>", syntax(1, "invalid character reference &#x110000;")},
      {"very long number", "<W>&#99999999999999999999;</W>",
       syntax(1, "invalid character reference &#99999999999999999999;")},
      {"no digits", "<W>&#;</W>", syntax(1, "invalid character reference &#;")},
      {"hex digits in decimal", "<W>&#1a;</W>", syntax(1, "invalid character reference &#1a;")},
      {"no semicolon on a character reference", "<W>&#65 </W>", syntax(1, "invalid character reference &#65")},
      {"undefined entity", "<W>&nbsp;</W>", syntax(1, "undefined entity &nbsp;")},
      {"entity names are case-sensitive", "<W>&AMP;</W>", syntax(1, "undefined entity &AMP;")},
      {"missing semicolon", "<W>&amp </W>", syntax(1, "missing ';' after &amp")},
      {"lone ampersand", "<W>a & b</W>", syntax(1, "'&' not followed by an entity name")},
      {"in an attribute", "<W a=\"&copy;\"/>", syntax(1, "undefined entity &copy;")},
      {"before the root", "&Tau;<W/>", syntax(1, "undefined entity &Tau;")},
      {"in skipped content", workbook("\n<Styles>&foo;</Styles>"), syntax(4, "undefined entity &foo;")},
      {"not resolved in cdata, so never refused there", "<W><![CDATA[&nbsp;]]></W>", ""},
  });
}

TEST(DecodeFailures, CharactersAndUtf8) {
  check({
      {"control character", "<W>a\x01</W>", syntax(1, "invalid character U+0001")},
      {"control character in an attribute", "<W a=\"\x1F\"/>", syntax(1, "invalid character U+001F")},
      {"control character in a comment", "<W><!--\x0B--></W>", syntax(1, "invalid character U+000B")},
      {"nul byte", std::string("<W>\0</W>", 8), syntax(1, "invalid character U+0000")},
      {"U+FFFF", "<W>\xEF\xBF\xBF</W>", syntax(1, "invalid character U+FFFF")},
      {"overlong", "<W>\xC0\xAF</W>", syntax(1, "invalid UTF-8")},
      {"overlong three bytes", "<W>\xE0\x80\xAF</W>", syntax(1, "invalid UTF-8")},
      {"surrogate", "<W>\xED\xA0\x80</W>", syntax(1, "invalid UTF-8")},
      {"above U+10FFFF", "<W>\xF4\x90\x80\x80</W>", syntax(1, "invalid UTF-8")},
      {"cut sequence", "<W>\xE4\xB8</W>", syntax(1, "invalid UTF-8")},
      {"cut at the end", "<W>\xE4\xB8", syntax(1, "invalid UTF-8")},
      {"stray continuation byte", "<W>\x80</W>", syntax(1, "invalid UTF-8")},
      {"latin-1 byte", "<W>\n\xE9t\xE9</W>", syntax(2, "invalid UTF-8")},
      {"in a name", "<W\xFF/>", syntax(1, "invalid UTF-8")},
      {"in the prolog", "<!-- \xFF -->", syntax(1, "invalid UTF-8")},
      {"UTF-16 with byte-order mark", std::string("\xFF\xFE<\0W\0/\0>\0", 10), syntax(1, "invalid UTF-8")},
      {"UTF-16 without byte-order mark", std::string("<\0W\0/\0>\0", 8), syntax(1, "invalid character U+0000")},
  });
}

TEST(DecodeFailures, Declaration) {
  check({
      {"GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><W/>", syntax(1, "unsupported encoding \"GB2312\"")},
      {"latin-1", "<?xml version='1.0' encoding='iso-8859-1'?><W/>", syntax(1, "unsupported encoding \"iso-8859-1\"")},
      {"UTF-16 named", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><W/>", syntax(1, "unsupported encoding \"UTF-16\"")},
      {"version 1.1", "<?xml version=\"1.1\"?><W/>", syntax(1, "unsupported XML version \"1.1\"")},
      {"declaration after white space", "\n<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><W/>",
       syntax(2, "unsupported encoding \"Shift_JIS\"")},
      {"declaration inside the root", "<W>\n<?xml version=\"2.0\"?></W>", syntax(2, "unsupported XML version \"2.0\"")},
      {"UTF8 without hyphen", "<?xml version=\"1.0\" encoding=\"UTF8\"?><W/>", syntax(1, "unsupported encoding \"UTF8\"")},
  });
}

TEST(DecodeFailures, Index) {
  check({
      {"space only", sheet("<Row><Cell ss:Index=\" \"/></Row>"), syntax(3, "invalid Index \" \"")},
      {"letter", sheet("<Row>\n<Cell ss:Index=\"a\"/></Row>"), syntax(4, "invalid Index \"a\"")},
      {"sign only", sheet("<Row><Cell ss:Index=\"-\"/></Row>"), syntax(3, "invalid Index \"-\"")},
      {"decimal point", sheet("<Row><Cell ss:Index=\"1.0\"/></Row>"), syntax(3, "invalid Index \"1.0\"")},
      {"hexadecimal", sheet("<Row><Cell ss:Index=\"0x1\"/></Row>"), syntax(3, "invalid Index \"0x1\"")},
      {"inner space", sheet("<Row><Cell ss:Index=\"1 2\"/></Row>"), syntax(3, "invalid Index \"1 2\"")},
      {"two signs", sheet("<Row><Cell ss:Index=\"+-1\"/></Row>"), syntax(3, "invalid Index \"+-1\"")},
      {"too large", sheet("<Row><Cell ss:Index=\"9223372036854775808\"/></Row>"),
       syntax(3, "invalid Index \"9223372036854775808\"")},
      {"too small", sheet("<Row><Cell ss:Index=\"-9223372036854775809\"/></Row>"),
       syntax(3, "invalid Index \"-9223372036854775809\"")},
      {"fullwidth digit", sheet("<Row><Cell ss:Index=\"\xEF\xBC\x97\"/></Row>"), syntax(3, "invalid Index \"\xEF\xBC\x97\"")},
      // Texts from the file are quoted on one line, control characters escaped.
      {"line feed only, counted on its own line", sheet("<Row><Cell\nss:Index=\"\n\"/></Row>"), syntax(4, "invalid Index \"\\n\"")},
      {"tab and carriage return", sheet("<Row><Cell ss:Index=\"1\t&#13;2\"/></Row>"), syntax(3, "invalid Index \"1\\t\\r2\"")},
      {"delete, backslash", sheet("<Row><Cell ss:Index=\"\x7F\\\"/></Row>"), syntax(3, "invalid Index \"\\x7f\\\"")},
  });
}

TEST(DecodeFailures, LineNumbers) {
  check({
      {"crlf counts one line", "<W>\r\n\r\n<a></b></W>", syntax(3, "expected </a>")},
      {"lone cr does not count", "<W>\r\r<a></b></W>", syntax(1, "expected </a>")},
      {"line feeds in attribute values count", "<W a=\"\n\n\"><a></b></W>", syntax(3, "expected </a>")},
      {"line feeds in comments count", "<!--\n\n\n--><W>&bad;</W>", syntax(4, "undefined entity &bad;")},
      {"line feeds in cdata count", "<W><![CDATA[\n]]>\n&bad;</W>", syntax(3, "undefined entity &bad;")},
  });
}

// The worksheet being filled when decoding stops is dropped; all before it stays.
TEST(DecodePartial, KeepsCompletedWorksheets) {
  const std::string a = "<Worksheet Name=\"A\"><Table><Row><Cell><Data>a</Data></Cell></Row></Table></Worksheet>";
  const std::string b = "<Worksheet Name=\"B\"><Table><Row><Cell><Data>b</Data></Cell></Row></Table></Worksheet>";
  struct Partial {
    const char* name;
    std::string input;
    std::string picture;
  };
  const std::vector<Partial> cases = {
      {"failure in the third worksheet's rows",
       workbook(a + b + "<Worksheet Name=\"C\"><Table><Row><Cell><Data>&#1;</Data></Cell></Row></Table></Worksheet>"),
       "A{[a]};B{[b]}"},
      {"failure after the third worksheet's table",
       workbook(a + b + "<Worksheet Name=\"C\"><Table><Row/></Table><WorksheetOptions>&x;</WorksheetOptions></Worksheet>"),
       "A{[a]};B{[b]}"},
      {"failure in the third worksheet's end tag", workbook(a + b + "<Worksheet Name=\"C\"></Worksheetx>"),
       "A{[a]};B{[b]}"},
      {"bad Index in the second worksheet",
       workbook(a + "<Worksheet Name=\"B\"><Table><Row><Cell ss:Index=\"?\"/></Row></Table></Worksheet>"), "A{[a]}"},
      {"failure after the last worksheet", workbook(a + b + "<Other>\xFF</Other>"), "A{[a]};B{[b]}"},
      {"failure in the root's end tag", workbook(a + b).substr(0, workbook(a + b).size() - 1), "A{[a]};B{[b]}"},
      {"document cut after a worksheet", workbook(a + b).substr(0, workbook(a + b).size() - 11), "A{[a]};B{[b]}"},
      {"failure before any worksheet", workbook("<Styles>&x;</Styles>" + a), ""},
  };
  for (const Partial& c : cases) {
    const auto got = decode(c.input);
    EXPECT_NE(got.error, "") << c.name;
    EXPECT_EQ(got.picture, c.picture) << c.name;
  }
}

// No recursion follows the document's nesting: a million levels decode or fail cleanly.
TEST(DecodeDeepNesting, AMillionLevels) {
  constexpr int kDepth = 1000000;
  std::string open;
  std::string close;
  open.reserve(kDepth * 3);
  close.reserve(kDepth * 4);
  for (int i = 0; i < kDepth; ++i) open += "<a>";
  for (int i = 0; i < kDepth; ++i) close += "</a>";

  // Skipped content.
  auto got = decode(workbook("<Worksheet Name=\"A\">" + open + close + "</Worksheet>"));
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.picture, "A{}");
  // Runs inside a cell's Data: all their text is the cell's.
  got = decode(sheet("<Row><Cell><Data>" + open + "x" + close + "</Data></Cell></Row>"));
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.picture, "S{[x]}");
  // Never closed.
  got = decode("<W>" + open);
  EXPECT_EQ(got.error, "XML syntax error on line 1: unexpected end of file, expected </a>");
  // Closed by the wrong name at the bottom.
  got = decode("<W>" + open + "</b>");
  EXPECT_EQ(got.error, "XML syntax error on line 1: expected </a>");
}

}  // namespace
}  // namespace langexport

namespace langexport {
namespace {

// Where decoding stopped, as "sheet/row/column" ("-" when not in a worksheet).
std::string location(std::string_view doc, const DecodeOptions& options, const SheetFilter& keep) {
  Workbook book;
  const DecodeFailure f = decodeWorkbook(doc, book, keep, options);
  EXPECT_TRUE(f.failed) << doc;
  if (!f.inSheet) return "-/" + std::to_string(f.rowNumber) + "/" + std::to_string(f.column);
  return f.sheetName + "/" + std::to_string(f.rowNumber) + "/" + std::to_string(f.column);
}

std::string excelRow(std::string_view cells) {
  return "\n   <Row ss:AutoFitHeight=\"0\">\n    " + std::string(cells) + "\n   </Row>";
}

TEST(DecodeFailureLocation, SheetRowAndColumn) {
  const std::string cell = "<Cell ss:StyleID=\"s62\"><Data ss:Type=\"String\">text</Data></Cell>";
  const std::string rows = excelRow(cell + cell) + excelRow(cell);
  const struct {
    const char* name;
    std::string input;
    std::string kept;     // with every worksheet kept
    std::string dropped;  // with none kept: no cells, so no column
  } cases[] = {
      {"before any worksheet", workbook("<Styles>&x;</Styles>"), "-/0/-1", "-/0/-1"},
      {"in a worksheet, outside its table", workbook("<Worksheet ss:Name=\"W\"><Options>&x;</Options></Worksheet>"),
       "W/0/-1", "W/0/-1"},
      {"between rows", sheet(rows + "&#1;"), "S/0/-1", "S/0/-1"},
      {"in a cell's text, third column", sheet(rows + excelRow(cell + cell + "<Cell><Data>&#1;</Data></Cell>")), "S/3/2",
       "S/3/-1"},
      {"in a row, between cells", sheet(rows + excelRow(cell + "<x>&#1;</x>")), "S/3/-1", "S/3/-1"},
      {"bad cell Index", sheet(rows + excelRow(cell + "<Cell ss:Index=\"a\n\"/>")), "S/3/-1", "S/3/-1"},
      {"after an Index and a merge",
       sheet(excelRow("<Cell ss:Index=\"4\" ss:MergeAcross=\"2\"/>" + cell + "<Cell><Data>&y;</Data></Cell>")),
       "S/1/7", "S/1/-1"},
      {"row with an Index", sheet(rows + "<Row ss:Index=\"40\"><Cell ss:Index=\"2\"><Data>&#1;</Data></Cell></Row>"),
       "S/40/1", "S/40/-1"},
      {"second worksheet, name with a reference",
       workbook("<Worksheet ss:Name=\"A\"><Table>" + rows + "</Table></Worksheet><Worksheet ss:Name=\"a&amp;b\"><Table>" +
                rows + excelRow("<Cell><Data>\xFF</Data></Cell>") + "</Table></Worksheet>"),
       "a&b/3/0", "a&b/3/-1"},
  };
  const SheetFilter none = [](std::string_view) { return false; };
  for (const auto& c : cases) {
    for (const DecodeOptions options : {DecodeOptions{}, DecodeOptions{false, false}}) {
      EXPECT_EQ(location(c.input, options, {}), c.kept) << c.name << (options.replayRows ? "" : ", read afresh");
      EXPECT_EQ(location(c.input, options, none), c.dropped) << c.name << (options.replayRows ? "" : ", read afresh");
    }
  }
}

}  // namespace
}  // namespace langexport
