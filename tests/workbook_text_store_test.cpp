// The workbook's text store: every text kept is the same bytes, whatever its length, and stays
// where it was put while more join it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "workbook/workbook.h"

namespace langexport {
namespace {

TEST(WorkbookTextStore, KeepsEveryLengthAsItStands) {
  Workbook book;
  EXPECT_TRUE(keepText(book, "").empty());
  // The short lengths copied in place (1 to 8), those around them, and longer ones.
  std::vector<std::string> texts;
  for (std::size_t n = 1; n <= 40; ++n) {
    std::string text;
    for (std::size_t k = 0; k < n; ++k) text += static_cast<char>('a' + (n * 7 + k) % 26);
    texts.push_back(text);
  }
  texts.push_back(std::string(20000, 'z'));  // past a chunk's quarter: stored apart
  std::vector<std::string_view> kept;
  for (int round = 0; round < 100; ++round) {  // enough to fill several chunks
    for (const std::string& text : texts) kept.push_back(keepText(book, text));
  }
  for (std::size_t k = 0; k < kept.size(); ++k) ASSERT_EQ(kept[k], texts[k % texts.size()]) << k;
}

}  // namespace
}  // namespace langexport
