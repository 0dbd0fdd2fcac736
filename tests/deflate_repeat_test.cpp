// The test kit's repeated texts inflate to exactly the text they stand for, with its CRC.
#include <gtest/gtest.h>

#include <string>

#include "testkit/deflate_repeat.h"
#include "zip/inflate.h"

namespace langexport {
namespace {

// Builds the text the plain way, unit by unit, so the test kit's size, CRC and stream are checked
// against something that does not use them.
std::string spelledOut(const testkit::RepeatedText& text) {
  std::string out = text.head;
  for (std::uint64_t k = 0; k < text.count; ++k) out += text.unit;
  return out + text.tail;
}

TEST(DeflateRepeat, InflatesToTheTextWithItsCrc) {
  const testkit::RepeatedText cases[] = {
      {"<a>", "x", 100000, "</a>"},        {"", "<row/>", 50000, ""},        {"head", "abcdef", 43, "tail"},
      {"", "z", 1, ""},                    {"only", "u", 0, "this"},          {"", std::string(40000, 'q'), 0, ""},
      {"h", std::string(1000, 'w') + "!", 300, "t"}, {"", "0123456789", 25 * 258, "end"},
  };
  for (const testkit::RepeatedText& text : cases) {
    // Cuts the unit to ten characters, as one of them is 40000 long.
    SCOPED_TRACE(text.unit.substr(0, 10) + " x " + std::to_string(text.count));
    const std::string expected = spelledOut(text);
    ASSERT_EQ(testkit::repeatedSize(text), expected.size());
    EXPECT_EQ(testkit::repeatedCrc32(text), zipCrc32(expected));
    const std::string deflated = testkit::deflateRepeated(text);
    std::string out(expected.size(), '\0');
    ASSERT_EQ(inflateExact(deflated, out.data(), out.size()), InflateStatus::Ok);
    EXPECT_EQ(out, expected);
    // Holds for the counts 100000 and 50000, where the stream must stay under a hundredth of the
    // text; the small cases have too little to repeat.
    if (text.count > 10000) {
      EXPECT_LT(deflated.size() * 100, expected.size());
    }
  }
}

}  // namespace
}  // namespace langexport
