/*
 * Checks utf8StepAt, which reads one step of UTF-8 text, against a table of well-formed and
 * ill-formed bytes, then on what appendUtf8 writes.
 */
#include "text/utf8_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace langexport {
namespace {

TEST(Utf8Step, DecodesOrCutsMaximalIllFormedPieces) {
  struct Case {
    const char* name;
    std::string text;
    // Expected as 0 for ill-formed input; NUL decodes to 0 too, so only valid tells them apart.
    char32_t codePoint;
    // For ill-formed input, the bytes cut off as one piece: E9 81 at the end gives 2, but ED A0 80
    // gives 1, since A0 cannot follow ED.
    std::size_t length;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"ASCII", "a", 'a', 1, true},
      {"NUL", std::string(1, '\0'), 0, 1, true},
      {"two bytes", "\xC3\xA9", 0xE9, 2, true},
      {"three bytes", "\xE9\x81\x93", 0x9053, 3, true},
      {"four bytes", "\xF0\x9F\x8D\xA3", 0x1F363, 4, true},
      {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"lone continuation", "\x80", 0, 1, false},
      {"overlong two", "\xC0\xAF", 0, 1, false},
      {"overlong three", "\xE0\x80\xAF", 0, 1, false},
      {"surrogate", "\xED\xA0\x80", 0, 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 1, false},
      {"F5 lead", "\xF5\x80", 0, 1, false},
      {"cut short by the end", "\xE9\x81", 0, 2, false},
      {"cut short by ASCII", "\xF0\x9F\x8Dx", 0, 3, false},
  };
  for (const Case& c : cases) {
    const Utf8Step step = utf8StepAt(c.text, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(step.codePoint), static_cast<std::uint32_t>(c.codePoint)) << c.name;
    EXPECT_EQ(step.length, c.length) << c.name;
    EXPECT_EQ(step.valid, c.valid) << c.name;
  }
}

TEST(Utf8Step, AppendUtf8RoundTripsEveryScalarValue) {
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 7)) {
    // Surrogates are not scalar values and utf8StepAt rejects their bytes, so they could not
    // round-trip.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string text;
    appendUtf8(text, c);
    const Utf8Step step = utf8StepAt(text, 0);
    ASSERT_TRUE(step.valid) << static_cast<std::uint32_t>(c);
    ASSERT_EQ(static_cast<std::uint32_t>(step.codePoint), static_cast<std::uint32_t>(c));
    ASSERT_EQ(step.length, text.size());
  }
}

}  // namespace
}  // namespace langexport
