/*
 * Tests escaping of text for messages and its quoted, shortened form. Fixed cases pin the expected
 * output for both appendEscapedTextPlain and the faster escaping, and random texts then hold the
 * two against each other. The last test covers quotedText, which escapes, adds quotes and cuts
 * long text.
 */
#include "check/text_escape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace langexport {
namespace {

struct Case {
  const char* name;
  std::string text;
  // The escaped text in the first test, but the quoted text, with its quotation marks, in the
  // last.
  std::string expected;
};

TEST(TextEscape, EscapesWhatCouldBreakOrHideALine) {
  // The controls case passes a length of 3 because its text contains a zero byte, at which a plain
  // literal would end.
  const std::vector<Case> cases = {
      {"plain", "道具 item", "道具 item"},
      {"line feed, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"other controls", std::string("\x07\x1b\0", 3) + "\x7f", "\\x07\\x1b\\x00\\x7f"},
      {"backslash kept", "C:\\x\\n", "C:\\x\\n"},
      {"Unicode line ends", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\\u0085b\\u2028c\\u2029"},
      {"invalid bytes", "a\xFF\xE9\x81", "a\\xff\\xe9\\x81"},
      {"emoji kept", "\xF0\x9F\x8D\xA3", "\xF0\x9F\x8D\xA3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapedText(c.text), c.expected) << c.name;
    std::string plain;
    appendEscapedTextPlain(plain, c.text);
    EXPECT_EQ(plain, c.expected) << c.name;
  }
}

// The run-at-a-time escaping against its plain twin, on texts mixing every kind of byte
// (plain runs, controls, the Unicode line ends, cut and invalid sequences) at every position.
TEST(TextEscape, FastFormMatchesThePlainTwin) {
  const std::vector<std::string> pieces = {"abc", "道具", "\n", "\t", "\x7f", "\xC2\x85", "\xE2\x80\xA8",
                                           "\xE2\x80\xA9", "\xE2\x80", "\xFF", "\xF0\x9F\x8D\xA3", " ",
                                           std::string(1, '\0'), "\xC2\xA0", "\xED\xA0\x80"};
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(3);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Zero to seven pieces, so empty texts are tried as well.
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    // Both strings start non-empty, which shows that the functions append and keep what was there.
    std::string fast = "<";
    std::string plain = "<";
    appendEscapedText(fast, text);
    appendEscapedTextPlain(plain, text);
    ASSERT_EQ(fast, plain) << escapedText(text);
  }
}

TEST(TextEscape, QuotedTextIsCutAfterItsLimit) {
  // The ellipsis stands after the closing quote, so it cannot be taken for part of the text.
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
  // This character takes three bytes in UTF-8, so a limit counted in bytes would cut the text at a
  // third of the expected length.
  for (std::size_t i = 0; i < kQuotedTextMaxChars; ++i) chinese += "键";
  expected += chinese;
  expected += "\"…";
  // Added only after the text was copied into the expected string, which therefore stays exactly
  // at the limit.
  chinese += "键";
  EXPECT_EQ(quotedText(chinese), expected);
}

}  // namespace
}  // namespace langexport
