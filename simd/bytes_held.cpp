/*
 * Gathers every byte's matches into one mask, without stopping early.
 */
#include "simd/bytes_held.h"

namespace langexport {

unsigned bytesHeldBytewise(const char* s, std::size_t n, const HeldBytes& set) {
  unsigned held = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A byte repeated at places 1 and 7 sets both bits: 0x82.
    for (unsigned k = 0; k < 8; ++k) held |= static_cast<unsigned>(s[i] == set.bytes[k]) << k;
  }
  return held;
}

}  // namespace langexport
