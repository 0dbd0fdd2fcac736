// The watch's lines for what a save fixed, in both languages.
#include "app/fixed_lines.h"

#include <gtest/gtest.h>

namespace langexport {
namespace {

// One FixedFindings is changed step by step, so each expectation depends on the edits above it.
// Nothing fixed gives an empty string, not an empty line.
TEST(FixedLines, OneLineAPlaceThenHowManyMore) {
  using L = MessageLanguage;
  FixedFindings fixed;
  EXPECT_EQ(fixedLines(L::English, fixed), "");
  // A place and its finding code, joined by a colon and a blank in either language.
  fixed.places.push_back({"策划脚本/道具表.xml:道具!A5", "duplicate-key"});
  EXPECT_EQ(fixedLines(L::English, fixed), "fixed: 策划脚本/道具表.xml:道具!A5: duplicate-key\n");
  EXPECT_EQ(fixedLines(L::Chinese, fixed), "已修正：策划脚本/道具表.xml:道具!A5: duplicate-key\n");
  fixed.more = 1;
  EXPECT_EQ(fixedLines(L::English, fixed),
            "fixed: 策划脚本/道具表.xml:道具!A5: duplicate-key\nfixed: 1 more finding\n");
  // Clearing the places leaves the count untouched, so only the closing line remains.
  fixed.places.clear();
  fixed.more = 12;
  EXPECT_EQ(fixedLines(L::English, fixed), "fixed: 12 more findings\n");
  EXPECT_EQ(fixedLines(L::Chinese, fixed), "已修正：另外 12 个问题\n");
}

}  // namespace
}  // namespace langexport
