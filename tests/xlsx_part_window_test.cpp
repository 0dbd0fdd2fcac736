// Large parts read through a window while they inflate: the reader's events through windows
// of every small size are those of the whole part, and decodeXlsx gives the same workbook and
// the same failure (part, line, row, cell) whichever way each part is read, on both row paths,
// looks kept or not, shared strings included: generated workbooks, the corpus, broken and
// pathological ones.
#include "xlsx/part_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/decode_test_util.h"
#include "testkit/sheet_pictures.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"
#include "workbook/decode_workbook.h"
#include "xlsx/decode_xlsx.h"
#include "zip/entry_stream.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testkit::XlsxSheet;
using testkit::ZipItem;

// What a decoding gave: each sheet's name, positions and looks, and the failure's text and place.
std::string outcome(std::string_view bytes, const Workbook& book, const DecodeFailure& failure) {
  std::string s;
  for (const Sheet& sheet : book.sheets) {
    s += std::string(sheet.name) + "{" + testkit::positionsPicture(sheet) + "|" + testkit::looksPicture(sheet) + "}\n";
  }
  s += testing::errorText(bytes, failure);
  s += " part=" + failure.part + " line=" + std::to_string(failure.partLine) + " row=" +
       std::to_string(failure.rowNumber) + " column=" + std::to_string(failure.column) + " sheet=" + failure.sheetName +
       (failure.inSheet ? " in" : "") + (failure.cutShort ? " cut" : "");
  return s;
}

std::string decoded(std::string_view bytes, const DecodeOptions& options) {
  Workbook book;
  const DecodeFailure failure = decodeXlsx(bytes, book, {}, options);
  return outcome(bytes, book, failure);
}

const std::size_t kWindows[] = {16, 17, 64, 333, 4096};

// Every way of reading `bytes` gives what reading each part whole gives; the whole reading's
// outcome.
std::string expectSameEveryWay(const std::string& bytes) {
  std::string whole;
  for (const bool quick : {true, false}) {
    for (const bool looks : {false, true}) {
      DecodeOptions options{quick, quick, looks};
      const std::string expected = decoded(bytes, options);
      if (quick && !looks) whole = expected;
      for (const std::size_t window : kWindows) {
        DecodeOptions windowed = options;
        windowed.windowFrom = 0;
        windowed.windowBytes = window;
        EXPECT_EQ(decoded(bytes, windowed), expected) << "window " << window << " quick " << quick << " looks " << looks;
      }
    }
  }
  return whole;
}

std::string archiveOf(const std::vector<XlsxSheet>& sheets, const std::vector<std::string>& shared = {},
                      const std::string& styles = "") {
  return testkit::zipArchive(testkit::xlsxItems(sheets, shared, styles));
}

const std::string kStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs>";

// Rows of every kind the two row paths take: shared, inline and formula strings, numbers,
// dates, booleans, hidden rows, CJK text, references, escapes, line feeds between tags.
std::string mixedRows(int rows) {
  std::string s;
  for (int k = 1; k <= rows; ++k) {
    const std::string n = std::to_string(k);
    s += "<row r=\"" + n + "\"" + (k % 7 == 0 ? " hidden=\"1\"" : "") + ">";
    s += "<c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(k % 3) + "</v></c>";
    s += "<c r=\"B" + n + "\" t=\"inlineStr\"><is><t>道具" + n + " &amp; _x0041_</t></is></c>";
    if (k % 2 == 0) s += "\n  ";
    s += "<c r=\"C" + n + "\" s=\"1\"><v>" + std::to_string(40000 + k) + "</v></c>";
    s += "<c r=\"D" + n + "\" t=\"str\"><f>A1</f><v>公式" + n + "</v></c>";
    s += "<c r=\"E" + n + "\" s=\"2\"><v>0." + n + "</v></c>";
    s += "<c r=\"F" + n + "\" t=\"b\"><v>1</v></c>";
    s += "</row>\n";
  }
  return s;
}

TEST(PartWindow, ReaderEventsThroughEveryWindowAreTheWholeReadings) {
  const std::string document =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a comment </row> -->\n<root a=\"x>y\" b='q\"'>\n"
      "  <deeply><nested-element-name attr=\"1\"><![CDATA[ <x> ]]>text &amp; more</nested-element-name>"
      "<e/><?pi data?>   \n\n\n<short>t</short></deeply>" + std::string(300, ' ') + "<tail>end</tail>\n</root>\n";
  const std::string archive = testkit::zipArchive({testkit::zipItem("part.xml", document)});
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  const ZipEntry* entry = findEntry(zip, "part.xml");
  ASSERT_NE(entry, nullptr);
  const auto eventsOf = [&](PartWindow* window, bool textTaken) {
    std::unique_ptr<EntryStream> stream;
    XmlReader xml;
    if (window != nullptr) {
      stream = std::make_unique<EntryStream>(zip, *entry, false);
      openWindow(*window, *stream, window->bounded);
      xml.start(windowBytes(*window));
    } else {
      xml.start(document);
    }
    xml.setWantText(true);
    std::string events;
    for (;;) {
      if (window != nullptr && xml.ready()) prepareNext(*window, xml, textTaken, xml.pos());
      const XmlEvent event = xml.next();
      // (Appended piece by piece: GCC 12 warns falsely on "<" + std::string(...).)
      if (event == XmlEvent::StartTag) events.append("<").append(xml.name()).append(">");
      if (event == XmlEvent::EndTag) events.append("</").append(xml.name()).append(":").append(std::to_string(xml.depth()));
      // White space the caller takes no text of may be passed over.
      if (event == XmlEvent::Text && (textTaken || xml.text().find_first_not_of(" \n") != std::string_view::npos)) {
        events.append("[").append(xml.text()).append("]");
      }
      if (event == XmlEvent::End) return events;
      if (event == XmlEvent::Failed) return events + "failed: " + xml.failure().reason + " at " + std::to_string(xml.failure().offset);
    }
  };
  for (const bool textTaken : {true, false}) {
    const std::string whole = eventsOf(nullptr, textTaken);
    EXPECT_EQ(whole.find("failed"), std::string::npos) << whole;
    for (std::size_t bytes = 16; bytes < 80; ++bytes) {
      PartWindow window;
      window.bounded = bytes;
      EXPECT_EQ(eventsOf(&window, textTaken), whole) << bytes;
    }
  }
}

TEST(PartWindow, TokenEnds) {
  struct Case {
    std::string_view bytes;
    std::size_t end;
  };
  constexpr std::size_t npos = std::string_view::npos;
  const Case cases[] = {
      {"text<a>", 7},         {"text<", npos},         {"</row>", 6},          {"</row", npos},
      {"<a b=\">\">", 9},     {"<a b='>\"'/>x", 11},   {"<a b=\">", npos},     {"<!-- > --><a>", 13},
      {"<!-- > -->", npos},   {"<!-- > --", npos},     {"<![CDATA[>]]>", 13},  {"<![CDATA[>]]", npos},
      {"<?pi > ?> \n<a>", 14}, {"<?pi > ?>", npos},     {"<!DOCTYPE a><a>", 15}, {"<!-", npos},
      {"<", npos},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenEnd(c.bytes, 0), c.end) << c.bytes;
}

TEST(PartWindow, GeneratedWorkbooksReadAlike) {
  const std::vector<std::string> shared = {"甲", "second &lt;b&gt;", "<r><rPr><b/></rPr><t>rich</t></r><r><t xml:space=\"preserve\"> run</t></r>"};
  std::vector<std::string> sst;
  for (const std::string& s : shared) sst.push_back(s.starts_with("<r>") ? s : "<t>" + s + "</t>");
  const std::string looks = archiveOf(
      {XlsxSheet{"Mixed", mixedRows(40), "<cols><col min=\"2\" max=\"3\" hidden=\"1\"/></cols>",
                 "<mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells>"},
       XlsxSheet{"Second", "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>2</v></c></row>"}},
      sst, kStyles);
  EXPECT_NE(expectSameEveryWay(looks).find("\n part= line=0"), std::string::npos);
  // The .xlsx twin of a workbook described for both formats, and one whose texts are inline.
  std::vector<testkit::XmlRow> rows;
  for (int k = 0; k < 60; ++k) {
    rows.push_back(testkit::XmlRow{{"key" + std::to_string(k)}, {"值\n第" + std::to_string(k) + "行"},
                                   {std::to_string(k * 1.5), 0, testkit::DataType::Number}});
  }
  const std::string twin = testkit::zipArchive(testkit::xlsxTwin({testkit::XmlSheet{"T", rows}, testkit::XmlSheet{"U", {}}}));
  EXPECT_NE(expectSameEveryWay(twin).find("\n part= line=0"), std::string::npos);
}

TEST(PartWindow, SomePartsWindowedSomeWholeReadAlike) {
  // Worksheets of several sizes, the shared strings among them: a threshold between them reads
  // some through the window and inflates the others whole, ahead on a thread or in turn.
  std::vector<XlsxSheet> sheets;
  for (const int rows : {3, 40, 1, 25, 60, 2}) sheets.push_back(XlsxSheet{"S" + std::to_string(rows), mixedRows(rows)});
  const std::string bytes = archiveOf(sheets, {"<t>a</t>", "<t>b</t>", "<t>c</t>"}, kStyles);
  for (const bool looks : {false, true}) {
    const std::string expected = decoded(bytes, DecodeOptions{true, true, looks});
    for (const std::uint64_t from : {std::uint64_t{200}, std::uint64_t{2000}, std::uint64_t{9000}}) {
      for (const std::size_t ahead : {std::size_t{0}, SIZE_MAX}) {
        DecodeOptions options{true, true, looks};
        options.windowFrom = from;
        options.windowBytes = 100;
        options.inflateAheadFrom = ahead;
        EXPECT_EQ(decoded(bytes, options), expected) << from << " " << ahead;
      }
    }
  }
}

TEST(PartWindow, PaddedPartsReadAlike) {
  const std::string pad(500, ' ');
  const std::string lines = "\n\n \n";
  const std::string rows = "<row r=\"1\">" + pad + "<c r=\"A1\" t=\"s\">" + lines + "<v>0</v>" + pad + "</c></row>" + pad +
                           "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + pad + "kept" + lines + "</t></is></c></row>";
  std::vector<ZipItem> items = testkit::xlsxItems({XlsxSheet{"S", pad + rows + lines, pad, pad + lines}}, {"<t>a</t>"});
  for (ZipItem& item : items) {
    if (item.name == "xl/sharedStrings.xml") item.bytes.insert(item.bytes.find("<si>"), pad + lines);
    if (item.name == "xl/worksheets/sheet1.xml") item.bytes += pad + lines;
  }
  const std::string outcome = expectSameEveryWay(testkit::zipArchive(items));
  EXPECT_NE(outcome.find("kept"), std::string::npos) << outcome;
}

TEST(PartWindow, PathologicalPartsReadAlike) {
  // Ends looked for in the wrong place: an end tag inside a comment, CDATA or a value, a '>'
  // in a value, a nested element of the row's name, a document type with an internal subset.
  const std::string cases[] = {
      "<row r=\"1\"><!-- </row> --><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v><![CDATA[</row></c> -->]]></v></c></row><row r=\"2\"/>",
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\" x=\"</row>\"><is><t>b&gt;</t></is></c></row>",
      "<row r=\"1\"><x><row><c><v>1</v></c></row></x><c r=\"B1\"><v>2</v></c></row>",
      "<row r=\"1\"><?pi </row> ?><c r=\"A1\"><v>3</v></c></row>",
  };
  for (const std::string& rows : cases) {
    SCOPED_TRACE(rows);
    expectSameEveryWay(archiveOf({XlsxSheet{"S", rows}}));
  }
  std::vector<ZipItem> items = testkit::xlsxItems({XlsxSheet{"S", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
  for (ZipItem& item : items) {
    if (item.name != "xl/worksheets/sheet1.xml") continue;
    item.bytes.insert(item.bytes.find("<worksheet"), "<!DOCTYPE worksheet [ <!ENTITY e \"x>y\"> <!-- > --> ]>\n");
  }
  expectSameEveryWay(testkit::zipArchive(items));
}

TEST(PartWindow, BrokenPartsFailAlike) {
  const std::string rows = mixedRows(30);
  // A character XML forbids, a row number that is none, a shared string that does not exist,
  // each at a line of its own past the first windows; a part cut short; a broken shared
  // strings part.
  const std::string bad[] = {
      rows + "<row r=\"31\"><c r=\"A31\" t=\"inlineStr\"><is><t>a\x01</t></is></c></row>",
      rows + "<row r=\"x\"><c r=\"A31\"><v>1</v></c></row>",
      rows + "<row r=\"31\"><c r=\"A31\" t=\"s\"><v>99</v></c></row>",
      rows + "<row r=\"31\"><c r=\"A31\" t=\"d\"><v>no date</v></c></row>",
      rows + "<row r=\"31\"><c r=\"A31\"><v>1</v></c></rowx>",
  };
  for (const std::string& sheetData : bad) {
    const std::string outcome = expectSameEveryWay(archiveOf({XlsxSheet{"S", sheetData}}, {"<t>a</t>", "<t>b</t>", "<t>c</t>"}));
    EXPECT_NE(outcome.find("line=47"), std::string::npos) << outcome;
  }
  // The same wrong bytes before many rows: the XML fails while the window has more to see,
  // and the part is read again whole, from the sheet and cells as they were.
  for (const std::string& wrong : {std::string("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\x01</t></is></c></row>"),
                                    std::string("<row r=\"1\"><c r=\"A1\"><v>1</v></c></rowx>")}) {
    const std::string outcome = expectSameEveryWay(
        archiveOf({XlsxSheet{"First", rows}, XlsxSheet{"S", wrong + rows}}, {"<t>a</t>", "<t>b</t>", "<t>c</t>"}));
    EXPECT_NE(outcome.find("line=2 row=1"), std::string::npos) << outcome;
  }
  std::vector<ZipItem> items = testkit::xlsxItems({XlsxSheet{"S", rows}}, {"<t>a</t>", "<t>b</t>", "<t>c</t>"});
  for (ZipItem& item : items) {
    if (item.name == "xl/worksheets/sheet1.xml") item.bytes.resize(item.bytes.size() - 40);
  }
  EXPECT_NE(expectSameEveryWay(testkit::zipArchive(items)).find("ends in the middle"), std::string::npos);
  items = testkit::xlsxItems({XlsxSheet{"S", rows}}, {"<t>a</t>", "<t>b\n\n</t>", "<t>c&bad;</t>"});
  const std::string strings = expectSameEveryWay(testkit::zipArchive(items));
  EXPECT_NE(strings.find("part=xl/sharedStrings.xml line=4"), std::string::npos) << strings;
  std::vector<std::string> many(200, "<t>item</t>");
  many[1] = "<t>c&bad;</t>";
  const std::string early = expectSameEveryWay(testkit::zipArchive(testkit::xlsxItems({XlsxSheet{"S", rows}}, many)));
  EXPECT_NE(early.find("part=xl/sharedStrings.xml line=2"), std::string::npos) << early;
}

TEST(PartWindow, PartsThatDoNotInflateFailAlike) {
  std::string bytes = archiveOf({XlsxSheet{"S", mixedRows(5)}}, {"<t>a</t>", "<t>b</t>", "<t>c</t>"});
  // The worksheet's CRC, in its local header and in the central directory, made wrong.
  const std::string name = "xl/worksheets/sheet1.xml";
  for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
    const bool central = bytes.compare(at - 46, 4, "PK\x01\x02") == 0;
    const bool local = bytes.compare(at - 30, 4, "PK\x03\x04") == 0;
    if (central) bytes[at - 46 + 16] ^= 1;
    if (local) bytes[at - 30 + 14] ^= 1;
  }
  EXPECT_NE(expectSameEveryWay(bytes).find("part=xl/worksheets/sheet1.xml"), std::string::npos);
}

TEST(PartWindow, CorpusWorkbooksReadAlike) {
  const fs::path corpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xlsx";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0;
  for (const auto& item : fs::recursive_directory_iterator(corpus)) {
    const fs::path path = item.path();
    if (path.extension() != ".xlsx" && path.extension() != ".xlsm") continue;
    SCOPED_TRACE(path.string());
    const std::string bytes = testing::readFile(path);
    for (const bool looks : {false, true}) {
      DecodeOptions options{true, true, looks};
      const std::string expected = decoded(bytes, options);
      for (const std::size_t window : {std::size_t{64}, std::size_t{4096}}) {
        DecodeOptions windowed = options;
        windowed.windowFrom = 0;
        windowed.windowBytes = window;
        EXPECT_EQ(decoded(bytes, windowed), expected) << window;
      }
    }
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace langexport
