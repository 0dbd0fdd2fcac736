// Console columns of a text: wide characters take two, others one; and the start of a text
// that fits in so many columns.
#include "text/display_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace langexport {
namespace {

TEST(DisplayColumns, WideCharactersTakeTwo) {
  struct Case {
    std::string text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"木剑", 4},
      {"传说之刃+120", 12},
      {"（全角）", 8},        // full-width punctuation
      {"ＡＢ", 4},            // full-width letters
      {"ｶﾀｶﾅ", 4},            // half-width katakana stay narrow
      {"한글", 4},            // Hangul
      {"é", 1},               // precomposed Latin
      {"\xF0\x9F\x98\x80", 2},  // an emoji
      {"\xF0\xA0\x80\x80", 2},  // CJK extension B
      {"a\xFF" "b", 3},       // a byte that is not UTF-8 takes one
      {"\t", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(displayColumns(c.text), c.columns) << c.text;
}

TEST(DisplayColumns, StartWithinCutsBetweenCharacters) {
  EXPECT_EQ(startWithin("abcdef", 4), "abcd");
  EXPECT_EQ(startWithin("abc", 4), "abc");
  EXPECT_EQ(startWithin("木剑铁盾", 5), "木剑");  // the third would take columns 5 and 6
  EXPECT_EQ(startWithin("木剑铁盾", 6), "木剑铁");
  EXPECT_EQ(startWithin("a木", 2), "a");
  EXPECT_EQ(startWithin("木", 0), "");
  // A piece that is not UTF-8 is cut as one character of one column.
  EXPECT_EQ(startWithin("\xE6\x9C" "ab", 2), "\xE6\x9C" "a");
  // Whatever it cuts, the start fits and one more character would not.
  const std::string text = "新手用的木头剑。攻击+5，a传说之刃";
  for (std::size_t width = 0; width <= displayColumns(text) + 1; ++width) {
    const std::string_view start = startWithin(text, width);
    EXPECT_LE(displayColumns(start), width);
    if (start.size() == text.size()) continue;
    std::size_t next = start.size() + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    EXPECT_GT(displayColumns(text.substr(0, next)), width) << width;
  }
}

}  // namespace
}  // namespace langexport
