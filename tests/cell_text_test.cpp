// A cell's text read in one pass: where it ends, what its references stand for, and
// where it leaves the text to the reader's closer look.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_random.h"
#include "workbook/cell_text.h"

namespace langexport {
namespace {

struct TextCase {
  std::string text;      // followed by "</Data>" and padding in the document
  bool taken;            // false: left to the reader (readCellText gives 0)
  std::string resolved;  // when taken with references: the resolved text; "" for none
};

TEST(CellText, EndsReferencesAndDeclines) {
  const std::vector<TextCase> cases = {
      {"", true, ""},
      {"abc", true, ""},
      {"1234567890123456789012345678901234567890", true, ""},
      {"中文·é😀\xEF\xBF\xBD\xEF\xBC\x8C", true, ""},
      {"tab\tand\nline feed", true, ""},
      {"a]b]]c", true, ""},
      {"a&#10;b", true, "a\nb"},
      {"&amp;&lt;&gt;&quot;&apos;", true, "&<>\"'"},
      {"x&#x4E2D;&#20013;y", true, "x中中y"},
      {"&#13;", true, "\r"},
      {"&#xD800;", true, "\xEF\xBF\xBD"},
      {"长文本长文本长文本长文本长文本长文本&#10;长文本长文本长文本长文本", true, "长文本长文本长文本长文本长文本长文本\n长文本长文本长文本长文本"},
      {"a\r\nb", false, ""},
      {"a]]>b", false, ""},
      {"a&foo;", false, ""},
      {"a&#0;", false, ""},
      {"a & b", false, ""},
      {"a\x01", false, ""},
      {"a\xFF", false, ""},
      {"a\xC0\xAF", false, ""},
      {"a\xED\xA0\x80", false, ""},
      {"a\xEF\xBF\xBE", false, ""},
      {"a\xF4\x90\x80\x80", false, ""},
      {"\xE4\xB8", false, ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string document = "<Data>" + c.text + "</Data>" + std::string(40, ' ');
    std::string resolved = "stale";
    bool rewritten = true;
    const std::size_t end = readCellText(document.data(), 6, document.size(), resolved, rewritten);
    if (!c.taken) {
      EXPECT_EQ(end, 0u);
      continue;
    }
    EXPECT_EQ(end, 6 + c.text.size());
    EXPECT_EQ(rewritten, !c.resolved.empty());
    if (rewritten) {
      EXPECT_EQ(resolved, c.resolved);
    }
  }
}

// A text cut by the document's end is never taken.
TEST(CellText, DocumentEndIsLeftToTheReader) {
  for (const std::string text : {"", "abc", "中文中文中文中文中文中文", "a&#10;"}) {
    std::string resolved;
    bool rewritten = false;
    const std::string document = "<Data>" + text;
    EXPECT_EQ(readCellText(document.data(), 6, document.size(), resolved, rewritten), 0u) << text;
  }
}

// The one-block check for short texts agrees with the full reading wherever it answers.
TEST(CellText, ShortTextAgreesWithFullReading) {
  testing::TestRandom next{5};
  const std::string alphabet = std::string("ab<&]\t\n\r\x01 ") + "\xE4\xB8\xAD";
  for (int round = 0; round < 20000; ++round) {
    std::string text(16 + next() % 8, 'x');
    for (char& c : text) c = alphabet[next() % alphabet.size()];
    std::string resolved;
    bool rewritten = false;
    const std::size_t length = shortCellText(text.data());
    if (length == kNotShort) continue;
    ASSERT_EQ(text[length], '<');
    EXPECT_EQ(readCellText(text.data(), 0, text.size(), resolved, rewritten), length) << text;
    EXPECT_FALSE(rewritten);
  }
}

}  // namespace
}  // namespace langexport
