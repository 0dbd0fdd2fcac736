#include "check/text_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

struct Case {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(TextEscape, EscapesWhatCouldBreakOrHideALine) {
  const std::vector<Case> cases = {
      {"plain", "道具 item", "道具 item"},
      {"line feed, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"other controls", std::string("\x07\x1b\0", 3) + "\x7f", "\\x07\\x1b\\x00\\x7f"},
      {"backslash kept", "C:\\x\\n", "C:\\x\\n"},
      {"Unicode line ends", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\\u0085b\\u2028c\\u2029"},
      {"invalid bytes", "a\xFF\xE9\x81", "a\\xff\\xe9\\x81"},
      {"emoji kept", "\xF0\x9F\x8D\xA3", "\xF0\x9F\x8D\xA3"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapedText(c.text), c.expected) << c.name;
}

TEST(TextEscape, QuotedTextIsCutAfterItsLimit) {
  const std::vector<Case> cases = {
      {"short", "a\nb", "\"a\\nb\""},
      {"empty", "", "\"\""},
      {"at the limit", std::string(kQuotedTextMaxChars, 'x'), "\"" + std::string(kQuotedTextMaxChars, 'x') + "\""},
      {"one past", std::string(kQuotedTextMaxChars + 1, 'x'), "\"" + std::string(kQuotedTextMaxChars, 'x') + "\"…"},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedText(c.text), c.expected) << c.name;
  // Cut between characters, never inside one.
  std::string chinese;
  std::string expected = "\"";
  for (std::size_t i = 0; i < kQuotedTextMaxChars; ++i) chinese += "键";
  expected += chinese;
  expected += "\"…";
  chinese += "键";
  EXPECT_EQ(quotedText(chinese), expected);
}

}  // namespace
}  // namespace langexport
