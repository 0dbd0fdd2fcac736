/*
 * Scans one byte at a time and stops at the first byte that settles the answer.
 */
#include "simd/blocks.h"

namespace langexport {

std::size_t shortTagLengthBytewise(const char* p) {
  for (std::size_t k = 0; k < kShortTagBytes; ++k) {
    if (p[k] == '>') return k + 1;
  }
  return 0;
}

std::size_t shortTextLengthBytewise(const char* p) {
  for (std::size_t k = 0; k < kNoShortText; ++k) {
    // Unsigned, so bytes from 0x80 up compare as large, not negative.
    const auto b = static_cast<unsigned char>(p[k]);
    if (b == '<') return k;
    if (b < 0x20 || b >= 0x80 || b == '&' || b == ']') return kNoShortText;
  }
  return kNoShortText;
}

}  // namespace langexport
