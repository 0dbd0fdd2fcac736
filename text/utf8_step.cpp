/*
 * Decodes UTF-8 one character at a time and encodes code points back, keeping no state between
 * calls. The decoder takes the expected length from the lead byte, then checks the following bytes
 * one by one, so a caller that steps by the returned length resumes at the byte that broke a
 * piece. The encoder checks nothing and relies on a valid code point.
 */
#include "text/utf8_step.h"

#include <string>

namespace langexport {

Utf8Step utf8StepAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t need = 0;
  char32_t value = 0;
  // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF,
  // so a piece is cut at the first byte that cannot continue it (maximal ill-formed part).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 1, false};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (at + k >= text.size()) return {0, k, false};
    const unsigned char next = byte(at + k);
    // `next` is not counted in the length: for E2 28 the piece is E2 alone, and 28 is then read as
    // "(".
    if (next < low || next > high) return {0, k, false};
    // The narrowed range holds for the second byte only.
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (next & 0x3Fu);
  }
  return {value, need + 1, true};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  const auto put = [&](unsigned value) { out += static_cast<char>(value); };
  const auto c = static_cast<unsigned>(codePoint);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace langexport
