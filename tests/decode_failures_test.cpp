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
using testkit::DataType;
using testkit::workbookXml;
using testkit::XmlSheet;

struct Failure {
  const char* name;
  // A std::string rather than a C string, so that an input may contain NUL bytes. Such inputs are
  // built with an explicit length, without which they would end at the first NUL.
  std::string input;
  std::string error;  // the whole failure text
};

// Compares the whole text, so a case pins both the reason and the line. An empty expected text
// means that the input has to decode. Failures are not fatal and carry the case's name, so one run
// reports all the cases that differ.
void check(const std::vector<Failure>& cases) {
  for (const Failure& c : cases) EXPECT_EQ(decode(c.input).error, c.error) << c.name;
}

// Builds the full text expected for a refused document. Lines count from 1, and in the tables
// below the number is the line where the fault is noticed, which may come well after the construct
// it belongs to.
std::string syntax(int line, const std::string& reason) {
  return "XML syntax error on line " + std::to_string(line) + ": " + reason;
}

// Input that ends before any start tag gives the bare text "EOF", with no line number. Comments, a
// declaration, a document type or even plain text before the end do not change that. A byte-order
// mark has to be whole to count here: its first two bytes alone are a cut document, as the
// CutShort test shows.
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
      {"pi without target", "<W><? a?></W>", syntax(1, "invalid processing instruction target")},
      {"reserved pi target", "<W><?XML x?></W>", syntax(1, "reserved processing instruction target XML")},
      {"doctype inside the root", "<W><!DOCTYPE W></W>", syntax(1, "unexpected markup after <!")},
      {"second doctype", "<!DOCTYPE W><!DOCTYPE W><W/>", syntax(1, "unexpected markup after <!")},
      {"malformed doctype", "<!DOCTYPE W [ junk ]><W/>", syntax(1, "malformed document type declaration")},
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

// Two reasons are kept apart here: bytes that do not form UTF-8, and well-formed characters that
// XML forbids, such as U+FFFF from EF BF BF. UTF-16 fails by either route: with a byte-order mark
// at its first byte, FF, which UTF-8 does not use, and without one at the zero byte after '<'. The
// sequence E4 B8 is called invalid and not cut short because '<' follows it.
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
      {"stray continuation byte", "<W>\x80</W>", syntax(1, "invalid UTF-8")},
      {"latin-1 byte", "<W>\n\xE9t\xE9</W>", syntax(2, "invalid UTF-8")},
      {"in a name", "<W\xFF/>", syntax(1, "invalid UTF-8")},
      {"in the prolog", "<!-- \xFF -->", syntax(1, "invalid UTF-8")},
      {"UTF-16 with byte-order mark", std::string("\xFF\xFE<\0W\0/\0>\0", 10), syntax(1, "invalid UTF-8")},
      {"UTF-16 without byte-order mark", std::string("<\0W\0/\0>\0", 8), syntax(1, "invalid character U+0000")},
  });
}

// The encoding name and version are checked wherever a declaration stands, even after white space
// or inside the root, and the failure is reported at its line. The name has to be one the decoder
// knows: UTF8 without the hyphen is refused, although a declaration saying UTF-8 decodes in the
// test that cuts documents at every byte.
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

// An Index has to be a whole decimal number that fits a signed 64-bit integer. The two range cases
// lie one beyond each end. The largest value that fits, 9223372036854775807, is accepted as a
// number and refused afterwards for its column, as the DecodeLimits test shows. In the quoted text
// control characters appear as escapes such as \t or \x7f, while a backslash stays single.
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

// A document whose bytes end before it does is reported as cut short (most likely a file
// still being saved), wherever the end falls: between tags, inside a tag, a name, a
// reference, a keyword or a character. The line is that of the failure, as for any other.
TEST(DecodeFailures, CutShort) {
  // No error text is needed here, since the reason is the same for the whole table and only the
  // line differs.
  struct Cut {
    const char* name;
    std::string input;
    int line;
  };
  const std::vector<Cut> cuts = {
      {"ends inside the root", "<W>", 1},
      {"ends inside an element", "<W>\n<Worksheet>\n", 3},
      {"ends in character data", "<W>\n<a>text", 2},
      {"after '<'", "<W><", 1},
      {"in an element name", "<W><Work", 1},
      {"in a start tag", "<W><Row a=\"1\"", 1},
      {"after the slash of an empty element", "<W><a/", 1},
      {"after an attribute name", "<W a", 1},
      {"after an attribute's '='", "<W a=", 1},
      {"in an attribute value", "<W><Row a=\"1", 1},
      {"after \"</\"", "<W>x</", 1},
      {"in an end tag's name", "<W>x</W", 1},
      {"in an end tag, before its '>'", "<W>x</W ", 1},
      {"in a character, two bytes of three", "<W>\xE4\xB8", 1},
      {"in a character, one byte of three", "<W>\xE4", 1},
      {"in a character, one byte of two", "<W>\xC3", 1},
      {"in a character, three bytes of four", "<W>\xF0\x9F\x98", 1},
      {"in a character of an element name", "<W>\n<\xE4\xB8", 2},
      {"in a character of an attribute name", "<W a\xE4", 1},
      {"in a character of an attribute value", "<W>\n\n<a b=\"\xE4\xB8", 3},
      {"in a character of an end tag's name", "<W>x</W\xE4", 1},
      {"in a character of a comment", "<W><!-- \xE4", 1},
      {"in the byte-order mark", "\xEF\xBB", 1},
      {"after '&'", "<W>&", 1},
      {"in an entity name", "<W>&am", 1},
      {"before a reference's ';'", "<W>&amp", 1},
      {"in a character after '&'", "<W>&\xE4", 1},
      {"in a character of an entity name", "<W>&a\xE4", 1},
      {"after \"&#\"", "<W>&#", 1},
      {"in a character reference", "<W>&#1", 1},
      {"in a hexadecimal character reference", "<W>&#x4", 1},
      {"in a line feed reference", "<W>&#10", 1},
      {"in a reference in an attribute value", "<W a=\"&lt", 1},
      {"after \"<!\"", "<W><!", 1},
      {"after \"<!-\"", "<W><!-", 1},
      {"in a comment", "<W>\n<!-- a", 2},
      {"in a comment's end", "<W><!-- a --", 1},
      {"in \"<![CDATA[\"", "<W><![CDA", 1},
      {"in a CDATA section", "<W><![CDATA[ a", 1},
      {"in a CDATA section's end", "<W><![CDATA[ a]]", 1},
      {"after \"<?\"", "<W><?", 1},
      {"in a processing instruction", "<W><?p a", 1},
      {"before a declaration's '>'", "<?xml?", 1},
      {"in a declaration", "<?xml version=\"1.0\" encoding=\"UTF", 1},
      {"in \"<!DOCTYPE\"", "<!DOC", 1},
      {"in a doctype's SYSTEM", "<!DOCTYPE W SYS", 1},
      {"in a doctype's PUBLIC literal", "<!DOCTYPE W PUBLIC \"-//x", 1},
      {"in the internal subset", "<!DOCTYPE W [ <!ELEMENT W ANY>", 1},
      {"in \"<!ELEMENT\"", "<!DOCTYPE W [<!ELEM", 1},
      {"in \"<!-\" in the internal subset", "<!DOCTYPE W [<!-", 1},
      {"in EMPTY", "<!DOCTYPE W [<!ELEMENT W EMP", 1},
      {"in #PCDATA", "<!DOCTYPE W [<!ELEMENT W (#PC", 1},
      {"in a content model", "<!DOCTYPE W [<!ELEMENT W (a,(b|c)", 1},
      {"in an attribute type", "<!DOCTYPE W [<!ATTLIST W a IDRE", 1},
      {"in NOTATION", "<!DOCTYPE W [<!ATTLIST W a NOTA", 1},
      {"in #IMPLIED", "<!DOCTYPE W [<!ATTLIST W a CDATA #IMP", 1},
      {"in NDATA", "<!DOCTYPE W [<!ENTITY e SYSTEM \"x\" ND", 1},
      {"in a notation's PUBLIC", "<!DOCTYPE W [<!NOTATION n PUB", 1},
      {"in a parameter entity reference", "<!DOCTYPE W [%pe", 1},
      {"in an entity value's character", "<!DOCTYPE W [<!ENTITY e \"\xE6\x96", 1},
  };
  for (const Cut& c : cuts) {
    // Each input is decoded with the default options and again with replay switched off, because a
    // cut has to be reported alike whichever way rows are read.
    for (const DecodeOptions options : {DecodeOptions{}, DecodeOptions{false, false}}) {
      Workbook book;
      const DecodeFailure failure = decodeWorkbook(c.input, book, {}, options);
      // The flag and the text are tested separately, so neither can change without the other being
      // noticed.
      EXPECT_TRUE(failure.cutShort) << c.name;
      EXPECT_EQ(testing::errorText(c.input, failure), syntax(c.line, std::string(kCutShortReason))) << c.name;
    }
  }
}

// The same bytes where more follow, or where what stands at the end is wrong whatever might
// follow it, keep the reason they always had.
TEST(DecodeFailures, NotCutShortWhereTheBytesGoOnOrCannotBeRight) {
  // The UTF-8 cases turn on the second byte. After E0 it has to be A0 to BF, after ED 80 to 9F and
  // after F4 80 to 8F, so E0 80, ED A0 and F4 90 cannot begin any character and more bytes would
  // not help. Likewise "<!D" could grow into a document type only before the root, and after
  // #FIXED only a quoted value can follow.
  check({
      {"a character missing a byte, then more", "<W>\xE4\xB8</W>", syntax(1, "invalid UTF-8")},
      {"a lead byte and no continuation byte", "<W>\xE4\x41", syntax(1, "invalid UTF-8")},
      {"an overlong beginning at the end", "<W>\xE0\x80", syntax(1, "invalid UTF-8")},
      {"a surrogate's beginning at the end", "<W>\xED\xA0", syntax(1, "invalid UTF-8")},
      {"a beginning above U+10FFFF at the end", "<W>\xF4\x90", syntax(1, "invalid UTF-8")},
      {"a byte no character begins with, at the end", "<W>\xF5", syntax(1, "invalid UTF-8")},
      {"a continuation byte at the end", "<W>\x80", syntax(1, "invalid UTF-8")},
      {"a control character at the end", "<W>\x01", syntax(1, "invalid character U+0001")},
      {"a whole bad reference at the end", "<W>&#0;", syntax(1, "invalid character reference &#0;")},
      {"a whole undefined entity at the end", "<W>&nbsp;", syntax(1, "undefined entity &nbsp;")},
      {"an entity name, then a space", "<W>&am </W>", syntax(1, "missing ';' after &am")},
      {"a character reference, then a space", "<W>&#1 </W>", syntax(1, "invalid character reference &#1")},
      {"'<!-' and more", "<W><!-x></W>", syntax(1, "unexpected markup after <!")},
      {"'<!D' inside the root", "<W><!D", syntax(1, "unexpected markup after <!")},
      {"'<?xml?' and more", "<?xml?x><W/>", syntax(1, "expected whitespace after <?xml")},
      {"not SYSTEM", "<!DOCTYPE W SYSX><W/>", syntax(1, "malformed document type declaration")},
      {"a keyword after #FIXED, cut", "<!DOCTYPE W [<!ATTLIST W a CDATA #FIXED #IMP", syntax(1, "expected a default value")},
      {"a second external identifier, cut", "<!DOCTYPE W SYSTEM \"w\" SYS", syntax(1, "malformed document type declaration")},
  });
}

// Every document cut at every byte, with replay on and off: reported as cut short, or as
// holding no element where the cut comes before the root's start tag, or decoded where it
// comes after the root's end tag. The same cut followed by a byte that is never allowed
// is never reported as cut short: only running out of bytes makes the failure so.
TEST(DecodeFailures, EveryCutOfADocumentIsCutShort) {
  // Mixes plain, numeric and rich cells, an Index, a merge, a formula, a comment and a row placed
  // at 9. The text uses characters of three and four bytes, so that many of the cuts fall inside a
  // character.
  XmlSheet items{"道具",
                 {{{"道具表"}},
                  {{"id"}, {"名称", 3}, {"描述"}},
                  {{"1001", 0, DataType::Number}, {"木剑 😀", 0, DataType::String, 1, "s62"}, {"一把\n木头剑 & <盾>"}},
                  testkit::atRow(9, {{"<B>粗</B><Font>体</Font>", 2, DataType::Rich}, {"", 0, DataType::None, 0, "", "=A1"}}),
                  {{"x", 0, DataType::String, 0, "", "", "批注"}}}};
  const std::string workbookBytes = workbookXml({XmlSheet{"说明", {{{"文字"}}}}, items});
  // Covers the document type with each kind of declaration, together with a byte-order mark, a
  // comment, a processing instruction and CDATA, so that the cuts also land inside those keywords
  // and literals.
  const std::string withDoctype =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE W SYSTEM \"w.dtd\" [\n"
      "<!ELEMENT W (a|b)*>\n<!ELEMENT a EMPTY>\n<!ELEMENT b ANY>\n<!ELEMENT c (#PCDATA|a)*>\n"
      "<!ELEMENT d (a,(b|c)+)?>\n"
      "<!ATTLIST W x CDATA #IMPLIED y ID #REQUIRED z (p|q) \"p\" n NOTATION (m) #FIXED \"m\" r IDREFS #IMPLIED>\n"
      "<!ENTITY e \"文本&#65;\">\n<!ENTITY % pe \"x\">\n<!ENTITY u SYSTEM \"u.bin\" NDATA m>\n"
      "<!NOTATION m PUBLIC \"-//m\">\n<!NOTATION m2 PUBLIC \"-//m\" \"m.sys\">\n"
      "<!-- 注释 -->\n<?pi 处理?>\n%pe;\n]>\n"
      "<W y=\"1\" x=\"&lt;&#x4E2D;&#10;\"><a/><b>文&amp;字 <![CDATA[<原样>]]> 😀</b><!-- c --><?p q?></W>\n";
  // rootStart is the offset of the root's '<'. The search for "<W " cannot stop early in the
  // second document: its document type also names W, but not directly after a '<'.
  const struct {
    std::string document;
    std::size_t rootStart;
  } documents[] = {{workbookBytes, workbookBytes.find("<Workbook")}, {withDoctype, withDoctype.find("<W ")}};
  for (const auto& [document, rootStart] : documents) {
    // If the whole document did not decode, its cuts would fail for some other reason and prove
    // nothing, so the test stops here.
    ASSERT_EQ(decode(document).error, "");
    // One past the last '>', which closes the root. A prefix of at least this length holds the
    // complete root element. The second document has a single line feed after it, so there exactly
    // one cut, at rootEnd itself, has to decode.
    const std::size_t rootEnd = document.rfind('>') + 1;
    for (std::size_t cut = 0; cut < document.size(); ++cut) {
      // A separate string, so that the bytes really end at the cut, and one that outlives the
      // workbook decoded from it.
      const std::string prefix = document.substr(0, cut);
      const std::string where = "cut at byte " + std::to_string(cut) + " of " + document.substr(0, 60);
      // Holds the report from the first set of options, with which the second is compared.
      std::string first;
      for (const DecodeOptions options : {DecodeOptions{}, DecodeOptions{false, false}}) {
        Workbook book;
        const DecodeFailure failure = decodeWorkbook(prefix, book, {}, options);
        const std::string error = testing::errorText(prefix, failure);
        if (first.empty()) first = error;
        EXPECT_EQ(error, first) << where << ": replay changes the report";
        if (cut >= rootEnd) {
          EXPECT_TRUE(failure.ok()) << where << ": " << error;
        } else if (failure.noElement) {
          // A cut equal to rootStart stops just before the root's '<'. One byte further that '<'
          // is present, and the report has to change from no element to cut short.
          EXPECT_LE(cut, rootStart) << where << ": " << error;
        } else {
          EXPECT_TRUE(failure.cutShort) << where << ": " << error;
          const std::string ending = ": " + std::string(kCutShortReason);
          EXPECT_TRUE(error.starts_with("XML syntax error on line ") && error.ends_with(ending)) << where << ": " << error;
        }
        // The added byte 01 is not allowed anywhere, so the decoder meets something wrong before
        // it runs out of input. After half a character it spoils the sequence, and in text it is
        // an invalid character. This holds after the root's end too.
        Workbook other;
        // The string with the added byte is a temporary that is gone after this statement, so the
        // cells of `other` must not be read later. The test uses only the failure, and rebuilds an
        // equal string for the message.
        const DecodeFailure spoiled = decodeWorkbook(prefix + "\x01", other, {}, options);
        EXPECT_FALSE(spoiled.cutShort) << where << ", then a control byte: " << testing::errorText(prefix + "\x01", spoiled);
      }
    }
  }
}

// The worksheet being filled when decoding stops is dropped; all before it stays.
TEST(DecodePartial, KeepsCompletedWorksheets) {
  // Two complete worksheets that the cases put before the faulty part. The expected picture shows
  // each kept worksheet as its name with its rows in brackets, for example A{[a]}.
  const std::string a = "<Worksheet Name=\"A\"><Table><Row><Cell><Data>a</Data></Cell></Row></Table></Worksheet>";
  const std::string b = "<Worksheet Name=\"B\"><Table><Row><Cell><Data>b</Data></Cell></Row></Table></Worksheet>";
  struct Partial {
    const char* name;
    std::string input;
    std::string picture;
  };
  // Two cases shorten the finished document from its end. Removing 1 byte takes off the last
  // character and leaves an unfinished end tag; removing 11, the length of </Workbook>, is meant
  // to end the document right after worksheet B. Both keep A and B, because those were complete
  // before the bytes ran out.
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
    // Every case has to fail. Without this check, a document that decoded unexpectedly could still
    // pass on its picture alone.
    EXPECT_NE(got.error, "") << c.name;
    EXPECT_EQ(got.picture, c.picture) << c.name;
  }
}

// No recursion follows the document's nesting: a million levels decode or fail cleanly.
TEST(DecodeDeepNesting, AMillionLevels) {
  constexpr int kDepth = 1000000;
  // The start and end tags are kept in separate strings, so that the later cases can leave the
  // elements open or close them wrongly.
  std::string open;
  std::string close;
  // An "<a>" has 3 bytes and an "</a>" 4, so this reserves the exact sizes, about 3 and 4 million
  // bytes, and the loops do not reallocate.
  open.reserve(kDepth * 3);
  close.reserve(kDepth * 4);
  for (int i = 0; i < kDepth; ++i) open += "<a>";
  for (int i = 0; i < kDepth; ++i) close += "</a>";

  // Skipped content.
  auto got = decode(workbook("<Worksheet Name=\"A\">" + open + close + "</Worksheet>"));
  EXPECT_EQ(got.error, "");
  // The worksheet is kept, but the nested elements give it no rows.
  EXPECT_EQ(got.picture, "A{}");
  // Runs inside a cell's Data: all their text is the cell's.
  got = decode(sheet("<Row><Cell><Data>" + open + "x" + close + "</Data></Cell></Row>"));
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.picture, "S{[x]}");
  // Never closed.
  got = decode("<W>" + open);
  EXPECT_EQ(got.error, syntax(1, std::string(kCutShortReason)));
  // Closed by the wrong name at the bottom.
  got = decode("<W>" + open + "</b>");
  // The first end tag met is compared with the innermost of the million open elements, so the
  // message asks for </a> and not </W>.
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
  // Each document passed here has to fail; one that decodes is reported together with its text.
  EXPECT_TRUE(f.failed) << doc;
  // Outside a worksheet the row and column are still printed, so that a leftover value would show.
  // The expected "-/0/-1" says that row 0 and column -1 stand for none.
  if (!f.inSheet) return "-/" + std::to_string(f.rowNumber) + "/" + std::to_string(f.column);
  // Rows are numbered from 1 and columns from 0, so "S/3/2" is the third column of the third row.
  return f.sheetName + "/" + std::to_string(f.rowNumber) + "/" + std::to_string(f.column);
}

// Begins with a line feed, so rows can be joined by simple concatenation, and contains three line
// feeds in all. The inputs built from it are therefore spread over lines, as in an indented file,
// and not packed into one.
std::string excelRow(std::string_view cells) {
  return "\n   <Row ss:AutoFitHeight=\"0\">\n    " + std::string(cells) + "\n   </Row>";
}

TEST(DecodeFailureLocation, SheetRowAndColumn) {
  const std::string cell = "<Cell ss:StyleID=\"s62\"><Data ss:Type=\"String\">text</Data></Cell>";
  // Two complete rows, so that a row added after them is row 3 unless it has an Index of its own.
  const std::string rows = excelRow(cell + cell) + excelRow(cell);
  // In the case with a merge, Index 4 is column 3 and MergeAcross 2 extends that cell over 3 to 5.
  // The plain cell after it takes 6, so the bad reference is in column 7. A column is given only
  // for a failure inside a cell's data: between cells, or where the Index itself cannot be read,
  // it is -1.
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
  // Refuses every worksheet. The document is still parsed to its fault, and the worksheet name and
  // row number are still tracked, so only the column is lost compared with the kept run.
  const SheetFilter none = [](std::string_view) { return false; };
  for (const auto& c : cases) {
    for (const DecodeOptions options : {DecodeOptions{}, DecodeOptions{false, false}}) {
      // The empty filter passed here keeps every worksheet, in contrast to `none` on the next
      // line.
      EXPECT_EQ(location(c.input, options, {}), c.kept) << c.name << (options.replayRows ? "" : ", read afresh");
      EXPECT_EQ(location(c.input, options, none), c.dropped) << c.name << (options.replayRows ? "" : ", read afresh");
    }
  }
}

// `times` copies of `text`.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// The limits are 1048576 rows (2 to the power 20) and 16384 columns (2 to the power 14, column
// XFD). They have to hold however a position is reached: from an Index, by counting on from one,
// through empty cells or after a merge.
TEST(DecodeLimits, RowsAndColumnsOfExcelsOwnSheet) {
  const std::string cell = "<Cell><Data ss:Type=\"String\">a</Data></Cell>";
  // The cases come in pairs around each limit. From row Index 1048560, 16 more rows end on 1048576
  // and a 17th is one too many. From column 16370, 14 more cells end on 16384 and a 15th is past
  // it. With MergeAcross 13 that first cell covers up to 16383 and the next still fits, while 14
  // pushes the next one to 16385.
  const struct {
    const char* name;
    std::string input;
    std::string error;  // empty: decodes
    // This and the cell count are compared only where the input decodes; in the failing cases they
    // are not read.
    int lastRow;        // the last row's number as decoded
    std::size_t lastCells;
  } cases[] = {
      {"the last row by Index", sheet("<Row ss:Index=\"1048576\">" + cell + "</Row>"), "", 1048576, 1},
      {"counted to the last row", sheet("<Row ss:Index=\"1048560\"/>" + repeated("<Row>" + cell + "</Row>", 16)), "",
       1048576, 1},
      {"one past by Index", sheet("<Row>" + cell + "</Row><Row ss:Index=\"1048577\">" + cell + "</Row>"),
       syntax(3, "row 1048577 is past a worksheet's last row (1048576)"), 1, 1},
      {"counted one past", sheet("<Row ss:Index=\"1048560\"/>" + repeated("<Row>" + cell + "</Row>", 17)),
       syntax(3, "row 1048577 is past a worksheet's last row (1048576)"), 1048576, 1},
      {"the last column", sheet("<Row><Cell ss:Index=\"16370\"/>" + repeated(cell, 14) + "</Row>"), "", 1, 15},
      {"the last column through a merge",
       sheet("<Row><Cell ss:Index=\"16370\" ss:MergeAcross=\"13\"/>" + cell + "</Row>"), "", 1, 2},
      {"counted one column past", sheet("<Row><Cell ss:Index=\"16370\"/>" + repeated(cell, 15) + "</Row>"),
       syntax(3, "column 16385 is past a worksheet's last column (16384, XFD)"), 0, 0},
      {"empty cells counted past", sheet("<Row><Cell ss:Index=\"16380\"/>" + repeated("<Cell/>", 5) + "</Row>"),
       syntax(3, "column 16385 is past a worksheet's last column (16384, XFD)"), 0, 0},
      {"past through a merge", sheet("<Row><Cell ss:Index=\"16370\" ss:MergeAcross=\"14\"/>" + cell + "</Row>"),
       syntax(3, "column 16385 is past a worksheet's last column (16384, XFD)"), 0, 0},
      {"an Index past", sheet("<Row><Cell ss:Index=\"16385\"/></Row>"),
       syntax(3, "column 16385 is past a worksheet's last column (16384, XFD)"), 0, 0},
      {"the largest Index", sheet("<Row><Cell ss:Index=\"9223372036854775807\"/></Row>"),
       syntax(3, "column 9223372036854775807 is past a worksheet's last column (16384, XFD)"), 0, 0},
  };
  for (const auto& c : cases) {
    // Both ways of reading rows have to apply the limits at the same row or column and report them
    // on the same line.
    for (const DecodeOptions options : {DecodeOptions{}, DecodeOptions{false, false}}) {
      SCOPED_TRACE(std::string(c.name) + (options.replayRows ? "" : ", read afresh"));
      Workbook book;
      const DecodeFailure failure = decodeWorkbook(c.input, book, {}, options);
      EXPECT_EQ(testing::errorText(c.input, failure), c.error);
      // After a failure the worksheet being filled has been dropped, so there is no last row to
      // look at.
      if (!failure.ok()) continue;
      ASSERT_EQ(book.sheets.size(), 1u);
      // Fatal, because back() below requires at least one row.
      ASSERT_FALSE(book.sheets[0].rows.empty());
      // The number is stored with the row and does not follow from its position: in the first case
      // the sole row of the input has number 1048576.
      EXPECT_EQ(book.sheets[0].rows.back().number, c.lastRow);
      EXPECT_EQ(book.sheets[0].rows.back().cells().size(), c.lastCells);
    }
  }
}

}  // namespace
}  // namespace langexport
