// Reading an element's plain content and end tag at once, and the end tag that follows
// at once, reports what reading them event by event reports; where it declines, the
// reader is left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/test_random.h"
#include "xml/reader.h"

namespace langexport {
namespace {

// Checks the reader's shortcuts for element content against its event loop by turning both into
// text logs and comparing the logs. readAll drives one XmlReader over a document; in shortcut mode
// it tries readPlainContent after a start tag, then the parent's end tag, and writes the lines
// that next() would have led to. The logs carry event, position, name, depth and failure text, so
// a divergence shows as a string difference. A shortcut that declines must leave the position
// alone, because the loop simply goes on with next() from there.
void logText(std::string& log, std::size_t pos, std::string_view text, bool plain, bool cdata) {
  log.append(std::to_string(static_cast<int>(XmlEvent::Text))).append(" @").append(std::to_string(pos)).append(" ");
  log.append("'").append(text).append(plain ? "'" : "' rewrite").append(cdata ? " cdata" : "").append("\n");
}

// Takes the event's details from the reader's current state, so it has to run before the next
// read. Two readings that fail must also agree on the failure's description.
void logEvent(std::string& log, XmlEvent event, std::size_t pos, const XmlReader& r) {
  if (event == XmlEvent::Text) return logText(log, pos, r.text(), r.textPlain(), r.textCData());
  log.append(std::to_string(static_cast<int>(event))).append(" @").append(std::to_string(pos)).append(" ");
  if (event == XmlEvent::StartTag) {
    log.append("<").append(r.name()).append(" d").append(std::to_string(r.depth()));
    for (const XmlAttribute& a : r.attributes()) log.append(" [").append(a.name).append("=").append(a.raw).append("]");
  } else if (event == XmlEvent::EndTag) {
    log.append("</").append(r.name()).append(" d").append(std::to_string(r.depth()));
  } else if (event == XmlEvent::Failed) {
    log.append(describeXmlFailure(r.input(), r.failure()));
  }
  log.append("\n");
}

// Every event of the document, read one by one, or with each start tag's content taken
// at once wherever that is offered, and the parent's end tag after it by the general or
// the inline reading.
std::string readAll(std::string_view document, bool plainContent, bool shortEndTag = false) {
  XmlReader r;
  r.start(document);
  r.setWantText(true);
  std::string log;
  for (;;) {
    const XmlEvent event = r.next();
    logEvent(log, event, r.pos(), r);
    if (event == XmlEvent::End || event == XmlEvent::Failed) return log;
    if (event != XmlEvent::StartTag || !plainContent) continue;
    const std::size_t before = r.pos();
    std::string_view text;
    if (!r.readPlainContent(text)) {
      EXPECT_EQ(r.pos(), before);
      continue;
    }
    // The view has to start right behind the start tag in the document's own memory, even when it
    // is empty.
    EXPECT_EQ(text.data(), document.data() + before);
    // Empty content gives no Text event when read by next(), so no line is written for it.
    if (!text.empty()) {
      // The reader already stands behind the end tag, so the end of the text is computed: in
      // "<Data>ab</Data>" the text is logged at 8 and the end tag at 15. The flags are fixed, so
      // taking content that next() marks as rewritten or CDATA would make the logs differ.
      logText(log, before + text.size(), text, true, false);
    }
    logEvent(log, XmlEvent::EndTag, r.pos(), r);
    const std::size_t closed = r.pos();
    if (shortEndTag ? r.readShortEndTagHere() : r.readEndTagHere()) {
      logEvent(log, XmlEvent::EndTag, r.pos(), r);
    } else {
      EXPECT_EQ(r.pos(), closed);
    }
  }
}

TEST(XmlPlainContent, ReportsWhatReadingEventByEventReports) {
  const std::string contents[] = {
      "",          "plain text",  "\xE4\xB8\xAD\xE6\x96\x87",  "a&#10;b",        "a&amp;b",  "a\r\nb",
      "a]b",       "a]]>b",       "<b>rich</b>",               "<![CDATA[x]]>",  "\t \n",    "\xC2\xB7x",
      "\xED\xA0\x80", "\xFF",     "x\x01",                     "<!--c-->x",      "<?p x?>y", "&bad;",
      "long text that runs past one sixteen byte block \xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"};
  // The second and third are well-formed with white space before the '>'; the others name the
  // wrong element, lack the '>' or open another element.
  const std::string ends[] = {"</Data>", "</Data >", "</Data\n>", "</Dat>", "</Datum>", "</Data", "<Data/>", "</x>"};
  // Cell names around the 15 bytes the inline end-tag reading takes.
  const std::string cellNames[] = {"Cell", "ss:Cell", "CellNameFifteen", "CellNameSixteens", "C"};
  testing::TestRandom next{99};
  for (int round = 0; round < 300; ++round) {
    std::string document = "<?xml version=\"1.0\"?>\n<Workbook>\n";
    const std::size_t count = next() % 40;
    for (std::size_t k = 0; k < count; ++k) {
      const std::string& cell = cellNames[next() % std::size(cellNames)];
      // For the cell name "C" the shortened form is "</>", an end tag without a name.
      const std::string cellEnds[] = {"</" + cell + ">",  " </" + cell + ">", "</" + cell + " >",
                                      "</" + cell.substr(1) + ">", "</" + cell + "s>", "</" + cell,
                                      "x</" + cell + ">", "<a/></" + cell + ">"};
      document.append(" <").append(cell).append("><Data ss:Type=\"String\">").append(contents[next() % std::size(contents)]);
      document.append(next() % 8 == 0 ? ends[next() % std::size(ends)] : ends[0]);
      document.append(next() % 8 == 0 ? cellEnds[next() % std::size(cellEnds)] : cellEnds[0]).append("\n");
    }
    document += "</Workbook>";
    // Every tenth round repeats the comparison for each prefix of the document, down to one byte.
    const std::size_t cuts = round % 10 == 0 ? document.size() : 1;
    for (std::size_t c = 0; c < cuts; ++c) {
      // The bytes behind a cut are still the document's own, so a reading that ran past the view's
      // end would find believable input there.
      const std::string_view piece(document.data(), document.size() - c);
      const std::string oneByOne = readAll(piece, false);
      ASSERT_EQ(readAll(piece, true), oneByOne) << "round " << round << " cut " << c;
      ASSERT_EQ(readAll(piece, true, true), oneByOne) << "inline end tag, round " << round << " cut " << c;
    }
  }
}

// After "<b/>" the input goes on with "x</a>", which looks like plain content and an end tag, but
// the end of b has yet to be reported. The shortcut must decline so that next() can deliver it.
TEST(XmlPlainContent, DeclinesAfterASelfClosingTag) {
  XmlReader r;
  r.start("<a><b/>x</a>");
  ASSERT_EQ(r.next(), XmlEvent::StartTag);
  ASSERT_EQ(r.next(), XmlEvent::StartTag);
  std::string_view text;
  EXPECT_FALSE(r.readPlainContent(text));
  EXPECT_EQ(r.next(), XmlEvent::EndTag);
  EXPECT_EQ(r.name(), "b");
}

}  // namespace
}  // namespace langexport
