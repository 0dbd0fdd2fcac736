#include "check/key_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/duplicate_keys.h"

namespace langexport {
namespace {

bool operator==(const KeyScan& a, const KeyScan& b) {
  return a.hash == b.hash && a.comma == b.comma && a.lineBreak == b.lineBreak;
}

// Marks at every place of a word, at word ends, in the zero-filled last word, and keys whose
// bytes lie next to the marks' values (a borrow in the lane test must not make a mark).
TEST(KeyScan, MatchesThePlainTwin) {
  const std::vector<std::string> keys = {"",         "1001",        "item_1,2",   "a\nb",        "a\r\nb",
                                         ",",        "1234567,",    "12345678,",  "123456789\r", std::string(1, '\0'),
                                         "\x0b\x0c", "+-./\x09\x0e", "道具_1001", "\xFF\x80\x2C", std::string("a\0,", 3)};
  for (const std::string& key : keys) {
    EXPECT_TRUE(scanKey(key) == scanKeyPlain(key)) << key;
  }
  const std::string pieces = std::string("ab,\n\r\t +-.\x0b\x0c\x2b\x2d\0\x80\xE9", 18);
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string key;
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) key += pieces[random() % pieces.size()];
    // The key is read from inside a larger text, as cells are: nothing past its end counts.
    const std::string around = key + ",\n";
    const std::string_view inside(around.data(), key.size());
    ASSERT_TRUE(scanKey(inside) == scanKeyPlain(key)) << round;
  }
}

TEST(KeyScan, HashIsTheIndexHash) {
  for (const std::string key : {"1001", "item_1001_name", "a,b"}) EXPECT_EQ(scanKey(key).hash, keyHash(key)) << key;
  EXPECT_TRUE(scanKey("a,b").comma);
  EXPECT_FALSE(scanKey("a,b").lineBreak);
  EXPECT_TRUE(scanKey("a\rb").lineBreak);
}

}  // namespace
}  // namespace langexport
