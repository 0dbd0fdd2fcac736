#include "simd/blocks.h"

namespace langexport {

std::size_t shortTagLengthBytewise(const char* p) {
  for (std::size_t k = 0; k < kShortTagBytes; ++k) {
    if (p[k] == '>') return k + 1;
  }
  return 0;
}

}  // namespace langexport
