/*
 * Decodes and encodes single UTF-8 sequences and decides which code points may start or continue
 * an XML name. readUtf8 takes the length from the lead byte, checks the bytes after it, and sets
 * cp only when it returns a length; writeUtf8 goes the other way and checks nothing. The two name
 * tests look ASCII up in kAsciiNameClass and compare ranges above it.
 */
#include "workbook/xml_chars.h"

namespace langexport {
namespace {

constexpr bool isCont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t readUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  const std::ptrdiff_t left = end - p;
  // C0 and C1 could only lead overlong forms of ASCII, so leads start at C2. A stray continuation
  // byte (80..BF) matches none of the ranges and ends at the last return.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left < 2 || !isCont(p[1])) return 0;
    cp = (char32_t(b0 & 0x1F) << 6) | char32_t(p[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !isCont(p[1]) || !isCont(p[2])) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
    cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | char32_t(p[2] & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !isCont(p[1]) || !isCont(p[2]) || !isCont(p[3])) return 0;
    // Four bytes must yield at least U+10000; F0 8F BF BF would be U+FFFF, which has a three-byte
    // form.
    if (b0 == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (b0 == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
    cp = (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
         char32_t(p[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Indexed by ASCII code: 1 for NameStartChar, 2 for the further NameChar ('-', '.', digits).
const unsigned char kAsciiNameClass[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0,  // - .
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, 0, 0, 0,  // 0-9 :
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // A-O
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1,  // P-Z _
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // a-o
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // p-z
};

bool isNameStartChar(char32_t c) {
  if (c < 0x80) return kAsciiNameClass[c] == 1;
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Accepts whatever may start a name, plus characters that may only follow, such as U+00B7 and the
// combining marks from U+0300.
bool isNameChar(char32_t c) {
  if (c < 0x80) return kAsciiNameClass[c] != 0;
  return isNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

std::size_t writeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  // Two bytes carry 5 + 6 bits: U+00E9 becomes C0 | 3 = C3 and 80 | 29 = A9.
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
