#pragma once
// Character rules of XML 1.0 over UTF-8 bytes: which code points a document may hold,
// which may start or continue a name, and how one UTF-8 sequence reads.
#include <cstddef>

namespace langexport {

// Reads the UTF-8 sequence at p (p < end) into `cp`; returns its length in bytes, or 0
// when the bytes are not valid UTF-8 (overlong, surrogate, above U+10FFFF, cut short).
std::size_t readUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp);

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
std::size_t writeUtf8(char32_t cp, char* out);

}  // namespace langexport
