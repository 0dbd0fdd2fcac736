#pragma once
// Character rules of XML 1.0 over UTF-8 bytes: which code points a document may hold,
// which may start or continue a name, and how one UTF-8 sequence reads.
#include <cstddef>

namespace langexport {

constexpr bool isUtf8Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Reads the UTF-8 sequence at p (p < end) into `cp`; returns its length in bytes, or 0
// when the bytes are not valid UTF-8 (overlong, surrogate, above U+10FFFF, cut short).
inline std::size_t readUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  const std::ptrdiff_t left = end - p;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left < 2 || !isUtf8Continuation(p[1])) return 0;
    cp = (char32_t(b0 & 0x1F) << 6) | char32_t(p[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !isUtf8Continuation(p[1]) || !isUtf8Continuation(p[2])) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | char32_t(p[2] & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !isUtf8Continuation(p[1]) || !isUtf8Continuation(p[2]) || !isUtf8Continuation(p[3])) return 0;
    if (b0 == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (b0 == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
    cp = (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
         char32_t(p[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Whether the bytes from p to end (p < end) are fewer than a UTF-8 sequence needs but all
// that it would start with: a character cut in two by the end of the input, not a wrong byte.
inline bool isCutUtf8(const unsigned char* p, const unsigned char* end) {
  const unsigned char b0 = p[0];
  const std::ptrdiff_t need = (b0 >= 0xC2 && b0 <= 0xDF)   ? 2
                              : (b0 >= 0xE0 && b0 <= 0xEF) ? 3
                              : (b0 >= 0xF0 && b0 <= 0xF4) ? 4
                                                           : 0;
  const std::ptrdiff_t left = end - p;
  if (left >= need) return false;
  for (std::ptrdiff_t k = 1; k < left; ++k) {
    if (!isUtf8Continuation(p[k])) return false;
  }
  if (left < 2) return true;
  // The second byte's narrower ranges, as readUtf8 has them.
  if (b0 == 0xE0) return p[1] >= 0xA0;
  if (b0 == 0xED) return p[1] < 0xA0;
  if (b0 == 0xF0) return p[1] >= 0x90;
  if (b0 == 0xF4) return p[1] < 0x90;
  return true;
}

// True for the code points XML 1.0 allows in a document.
inline bool isXmlChar(char32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c <= 0xD7FF) return true;
  if (c < 0xE000) return false;
  if (c <= 0xFFFD) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

// True for code points that may start a name (the colon included).
bool isNameStartChar(char32_t c);
// True for code points that may continue a name.
bool isNameChar(char32_t c);

// Table of ASCII bytes: 1 = may start a name, 2 = may only continue one, 0 = neither.
extern const unsigned char kAsciiNameClass[128];

// Writes the UTF-8 form of `cp` (a valid code point) at `out` (room for 4 bytes); returns its length.
// Inline: texts written wholly in character references call it for every character.
inline std::size_t writeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace langexport
