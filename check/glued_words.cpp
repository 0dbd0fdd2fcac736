#include "check/glued_words.h"

#include "simd/scan.h"
#include "text/utf8_step.h"

namespace langexport {
namespace {

// Scripts that put spaces between words.
bool isSpacedLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0x00C0 && c <= 0x024F) return c != 0x00D7 && c != 0x00F7;  // Latin-1 and Extended, less × ÷
  return (c >= 0x1E00 && c <= 0x1EFF) ||                                // Latin Extended Additional
         (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF) ||  // Greek
         (c >= 0x0400 && c <= 0x052F) ||                                  // Cyrillic
         (c >= 0x0531 && c <= 0x058F) ||                                  // Armenian
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);  // Hangul
}

bool isAsciiPunctuation(char32_t c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// The code point that ends right before text[end]; 0 when it is no valid one.
char32_t codePointBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const Utf8Step step = utf8StepAt(text, start);
  return step.valid && start + step.length == end ? step.codePoint : 0;
}

}  // namespace

bool lineBreakGluesWords(std::string_view value) {
  // Most values hold no line break: one block scan says so (find_first_of would look up
  // each byte in the set of two).
  const std::size_t n = value.size();
  for (std::size_t at = findEither(value.data(), 0, n, '\n', '\r'); at < n;
       at = findEither(value.data(), at, n, '\n', '\r')) {
    std::size_t end = at;
    while (end < value.size() && isLineBreak(value[end])) ++end;
    if (at > 0 && end < value.size()) {
      const Utf8Step right = utf8StepAt(value, end);
      const char32_t left = codePointBefore(value, at);
      if (right.valid && isSpacedLetter(right.codePoint) &&
          (isSpacedLetter(left) || (left >= '0' && left <= '9') || isAsciiPunctuation(left))) {
        return true;
      }
    }
    at = end;
  }
  return false;
}

}  // namespace langexport
