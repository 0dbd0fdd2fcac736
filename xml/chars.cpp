/*
 * Sorts code points for XML names: ASCII is settled by one table lookup, anything above by range
 * tests, with the name-continuing test building on the name-starting one.
 */
#include "xml/chars.h"

namespace langexport {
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

// The ASCII test must come first, as it keeps the index inside the table's 128 entries. Comparing
// with 1 turns away class 2, so '-' may not start a name. The gaps between ranges are deliberate
// exclusions: U+00D7 falls between 0xD6 and 0xD8.
bool isNameStartChar(char32_t c) {
  if (c < 0x80) return kAsciiNameClass[c] == 1;
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Both nonzero classes pass here, so '7' (class 2) continues a name though it cannot start one.
bool isNameChar(char32_t c) {
  if (c < 0x80) return kAsciiNameClass[c] != 0;
  return isNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace langexport
