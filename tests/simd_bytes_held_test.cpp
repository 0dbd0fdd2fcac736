// The block look for a few bytes agrees with its byte loop, for texts of every length around
// the block sizes and each asked byte at every place, and reads nothing past a text's end.
#include "simd/bytes_held.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_random.h"

namespace langexport {
namespace {

constexpr HeldBytes kAsked = {{'{', '%', '\\', '<', '[', ',', '\n', '\r'}};

TEST(BytesHeld, EachAskedByteAtEveryPlaceOfEveryLength) {
  for (std::size_t length = 0; length <= 70; ++length) {
    ASSERT_EQ(bytesHeld(std::string(length, 'a').data(), length, kAsked), 0u) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (unsigned k = 0; k < 8; ++k) {
        std::string text(length, 'a');
        text[at] = kAsked.bytes[k];
        // On the heap and exactly as long as the text, so that a read past its end is seen.
        const std::vector<char> bytes(text.begin(), text.end());
        ASSERT_EQ(bytesHeld(bytes.data(), length, kAsked), 1u << k) << length << " " << at << " " << k;
        ASSERT_EQ(bytesHeldBytewise(bytes.data(), length, kAsked), 1u << k);
      }
    }
  }
}

TEST(BytesHeld, AgreesWithItsByteLoop) {
  const char alphabet[] = {'{', '%', '\\', '<', '[', ',', '\n', '\r', 'a', ' ', '\0', '\x80', '\xE4', '\xFF', '}', ']'};
  testing::TestRandom next{29};
  for (int round = 0; round < 20000; ++round) {
    const std::size_t length = next() % 50;
    std::vector<char> bytes(length);
    for (char& b : bytes) b = next() % 4 == 0 ? alphabet[next() % sizeof alphabet] : 'x';
    ASSERT_EQ(bytesHeld(bytes.data(), length, kAsked), bytesHeldBytewise(bytes.data(), length, kAsked));
  }
}

}  // namespace
}  // namespace langexport
