#include "check/near_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// The differences as letters: c case, w white space, l line breaks, f full width; "-" for none.
std::string letters(const NearMatch& m) {
  std::string s;
  if (m.letterCase) s += 'c';
  if (m.whiteSpace) s += 'w';
  if (m.lineBreak) s += 'l';
  if (m.fullWidth) s += 'f';
  return s.empty() ? "-" : s;
}

TEST(NearMatch, SaysWhichInvisibleDifferencesThereAre) {
  struct Case {
    std::string wanted;
    std::string cell;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Name", "Name", "-"},
      {"Name", "Name ", "w"},
      {"Name", " Name", "w"},
      {"Name", "Na me", "w"},
      {"Name", "Name\t", "w"},
      {"Name", "Name\xC2\xA0", "w"},             // no-break space
      {"Name", "Name\xE2\x80\x83", "w"},         // em space
      {"Name", "\xEF\xBB\xBFName", "w"},         // byte-order mark pasted in front
      {"Na\xE2\x80\x8Bme", "Name", "w"},         // zero-width space
      {"Name", "Name\xE3\x80\x80", "w"},         // ideographic space where there is none
      {"a b", "a  b", "w"},
      {"a b", "a\xC2\xA0" "b", "w"},
      {"a b", "a\xE3\x80\x80" "b", "f"},          // ideographic space for a blank
      {"id", "\xEF\xBD\x89\xEF\xBD\x84", "f"},  // ｉｄ
      {"a!~", "a\xEF\xBC\x81\xEF\xBD\x9E", "f"},  // ！～
      {"NAME", "name", "c"},
      {"name", "NaMe", "c"},
      {"ÉTÉ", "été", "c"},
      {"ΑΒΓ", "αβγ", "c"},
      {"ДЁ", "дё", "c"},
      {"Na\nme", "Name", "l"},
      {"Name", "Na\r\nme", "l"},
      {"Na\nme", "Na\r\nme", "l"},
      {"Na\nme", "Na\nme", "-"},
      {"Name", "Name\n", "l"},
      {"Name", "\xEF\xBC\xAE\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x85 ", "wf"},  // Ｎａｍｅ + blank
      {"name", "\xEF\xBC\xAE\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x85 ", "cwf"},
      {"name", "\xEF\xBC\xAE\xEF\xBD\x81\n\xEF\xBD\x8D\xEF\xBD\x85 ", "cwlf"},
      {"名称", "名称 ", "w"},
      // Anything else: no near match.
      {"Name", "Nam", "-"},
      {"Name", "Names", "-"},
      {"Name", "Nome", "-"},
      {"名称", "名字", "-"},
      {"", "", "-"},
      {"", " ", "-"},
      {" ", "\n", "-"},
      {"Name", "", "-"},
      {"\xFF" "a", "\xFE" "a", "-"},
      {"\xFF" "a", "\xFF" "A", "c"},
      {"a", "\xEF\xBC\x81", "-"},            // a full-width form of another character
      {"i", "\xC4\xB0", "-"},                // dotted capital I is not folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letters(nearMatch(c.wanted, c.cell)), c.expected) << "\"" << c.wanted << "\" vs \"" << c.cell << "\"";
    // The relation is symmetric.
    EXPECT_EQ(letters(nearMatch(c.cell, c.wanted)), c.expected) << "\"" << c.cell << "\" vs \"" << c.wanted << "\"";
  }
}

}  // namespace
}  // namespace langexport
