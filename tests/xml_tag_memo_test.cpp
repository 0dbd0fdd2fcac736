// The reader's replay of start tags it has read before changes nothing it reports, and
// the block helpers behind it agree with their byte-at-a-time references.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_random.h"
#include "xml/reader.h"
#include "simd/blocks.h"

namespace langexport {
namespace {

// Everything the reader says, event by event, as one text.
std::string readAll(std::string_view document, bool replayTags) {
  XmlReader r;
  r.start(document, replayTags);
  r.setWantText(true);
  std::string log;
  for (;;) {
    const XmlEvent event = r.next();
    log.append(std::to_string(static_cast<int>(event))).append(" @").append(std::to_string(r.pos())).append(" ");
    if (event == XmlEvent::StartTag) {
      log.append("<").append(r.name()).append(" d").append(std::to_string(r.depth()));
      for (const XmlAttribute& a : r.attributes()) {
        log.append(" [").append(a.name).append("=").append(a.raw).append(a.plain ? "]" : " rewrite]");
        // Views must point into the document itself.
        EXPECT_TRUE(a.raw.data() >= document.data() && a.raw.data() + a.raw.size() <= document.data() + document.size());
      }
    } else if (event == XmlEvent::EndTag) {
      log.append("</").append(r.name()).append(" d").append(std::to_string(r.depth()));
    } else if (event == XmlEvent::Text) {
      log.append("'").append(r.text()).append("'");
    } else if (event == XmlEvent::Failed) {
      log.append(describeXmlFailure(document, r.failure()));
    }
    log.append("\n");
    if (event == XmlEvent::End || event == XmlEvent::Failed) return log;
  }
}

TEST(XmlTagMemo, ReplayReportsWhatReadingReports) {
  const std::string tags[] = {
      "<Cell>", "<Cell ss:StyleID=\"s63\">", "<Cell ss:StyleID=\"s64\">", "<Cell ss:Index=\"9\">",
      "<Cell ss:Index=\"7\">", "<Data ss:Type=\"String\">", "<Data ss:Type=\"Number\">", "<Cell/>",
      "<Cell ss:Index='3' />", "<Cell a=\">\">", "<Cell a=\"&amp;\">", "<Cell a=\"x\"b=\"y\">",
      "<Cell ss:Index=\"9\" ss:StyleID=\"s65\">", "<Cell ss:Index=\"11\" ss:Formula=\"=SUM(RC[-3]:RC[-1])\">",
      "<Cell\ta=\"1\"\r\n b=\"2\">", "<Cell a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\">", "<Cell a=\"\xE4\xB8\xAD\">",
      "<\xE4\xB8\xAD a=\"1\">", "<Cell a=\"1\" a=\"2\">"};
  testing::TestRandom next{2024};
  for (int round = 0; round < 200; ++round) {
    std::string document = "<?xml version=\"1.0\"?>\n<Workbook>\n";
    const std::size_t count = next() % 60;
    for (std::size_t k = 0; k < count; ++k) {
      const std::string& tag = tags[next() % std::size(tags)];
      document.append(" ").append(tag);
      if (tag.size() < 2 || tag[tag.size() - 2] != '/') {
        const std::size_t nameEnd = tag.find_first_of(" \t/>", 1);
        document.append("t").append(std::to_string(k)).append("</").append(tag, 1, nameEnd - 1).append(">");
      }
      document.append("\n");
    }
    // Now and then a fault: a tag cut short, a bad byte, a wrong end tag.
    const char* faults[] = {"", "<Cell ss:StyleID=\"s63\"", "<Cell ss:StyleID=\"s63\" x>", "<Cell \x01>", "</Data>", "<>", "<a>"};
    document += faults[next() % std::size(faults)];
    document += "</Workbook>";
    // Room after a fault, so that it is looked up among the kept tags too.
    document += std::string(40, ' ');
    // Tags near the end of the document too: cut the document at every length now and then.
    const std::size_t cuts = round % 10 == 0 ? document.size() : 1;
    for (std::size_t c = 0; c < cuts; ++c) {
      const std::string_view piece(document.data(), document.size() - c);
      ASSERT_EQ(readAll(piece, true), readAll(piece, false)) << "round " << round << " cut " << c;
    }
  }
}

// A tag that is not kept (one of its values needs rewriting) leaves the slot it falls in
// as it was, even when its first attributes would have fitted: the tag kept there before
// replays with its own offsets.
TEST(XmlTagMemo, TagNotKeptLeavesItsSlotAlone) {
  const std::string kept = "<Cell ss:StyleID=\"ce26\">";
  const std::size_t slot = memoSlot(kept.data(), kept.size());
  std::string other;
  for (int k = 0; other.empty(); ++k) {
    const std::string candidate = "<Cell ss:StyleID=\"c" + std::to_string(k) + "\" ss:Name=\"&amp;\">";
    if (memoSlot(candidate.data(), candidate.size()) == slot) other = candidate;
  }
  const std::string pad(80, ' ');
  const std::string document = "<Workbook>" + kept + pad + "</Cell>" + other + pad + "</Cell>" + kept + pad +
                               "</Cell></Workbook>" + pad;
  EXPECT_EQ(readAll(document, true), readAll(document, false));
}

TEST(XmlTagMemo, TagEndMatchesByteScan) {
  testing::TestRandom next{7};
  for (int round = 0; round < 2000; ++round) {
    char bytes[kMemoTagBytes];
    for (char& b : bytes) b = next() % 24 == 0 ? '>' : static_cast<char>(next() % 256);
    ASSERT_EQ(shortTagLength(bytes), shortTagLengthBytewise(bytes)) << round;
  }
}

TEST(XmlTagMemo, TagComparisonMatchesMemcmp) {
  testing::TestRandom next{11};
  for (int round = 0; round < 2000; ++round) {
    char a[kMemoTagBytes];
    char b[kMemoTagBytes];
    for (std::size_t k = 0; k < kMemoTagBytes; ++k) {
      a[k] = static_cast<char>(next() % 256);
      b[k] = next() % 8 == 0 ? static_cast<char>(next() % 256) : a[k];
    }
    for (std::size_t length = 0; length <= kMemoTagBytes; ++length) {
      ASSERT_EQ(sameShortTag(a, b, length), std::memcmp(a, b, length) == 0) << round << " " << length;
    }
  }
}

}  // namespace
}  // namespace langexport
