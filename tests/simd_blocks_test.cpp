// The block tests agree with the plain byte loops they stand for, on blocks drawn from the
// bytes that matter to them (white space, '>', letters, high bytes).
#include "simd/blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/test_random.h"

namespace langexport {
namespace {

TEST(SimdBlocks, AgreeWithByteLoops) {
  const char alphabet[] = {' ', '\n', '\t', '\r', '>', '<', 'a', 'Z', '&', ']', '1', 'b', 'c', '/', '\0', '\x7F', '\x80', '\xFF', '\x0B'};
  testing::TestRandom next{7};
  for (int round = 0; round < 2000; ++round) {
    char a[64];
    char b[64];
    for (std::size_t k = 0; k < 64; ++k) {
      a[k] = alphabet[next() % sizeof alphabet];
      b[k] = next() % 8 == 0 ? alphabet[next() % sizeof alphabet] : a[k];
    }
    std::uint64_t gts = 0;
    for (std::size_t k = 0; k < 64; ++k) gts |= static_cast<std::uint64_t>(a[k] == '>') << k;
    ASSERT_EQ(byteMask64(a, '>'), gts);
    unsigned spaces = 0;
    for (unsigned k = 0; k < 16; ++k) {
      spaces |= static_cast<unsigned>(a[k] == ' ' || a[k] == '\n' || a[k] == '\t' || a[k] == '\r') << k;
    }
    ASSERT_EQ(spaceMask16(a), spaces);
    const std::size_t length16 = next() % 17;
    ASSERT_EQ(sameBytes16(a, b, length16), std::memcmp(a, b, length16) == 0);
    const std::size_t length64 = next() % 65;
    ASSERT_EQ(sameShortTag(a, b, length64), std::memcmp(a, b, length64) == 0);
    ASSERT_EQ(shortTagLength(a), shortTagLengthBytewise(a));
    ASSERT_EQ(shortTextLength(a + round % 48), shortTextLengthBytewise(a + round % 48));
  }
}

}  // namespace
}  // namespace langexport
