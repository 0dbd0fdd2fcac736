#include "check/key_scan.h"

#include <cstring>

#include "check/duplicate_keys.h"

namespace langexport {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// A high bit set where `word` has `byte` (exactly when it has one; which lanes is not needed).
std::uint64_t lanesHolding(std::uint64_t word, char byte) {
  const std::uint64_t v = word ^ (kOnes * static_cast<unsigned char>(byte));
  return (v - kOnes) & ~v & kHighs;
}

std::uint64_t load64(const char* p) {
  std::uint64_t piece;
  std::memcpy(&piece, p, sizeof piece);
  return piece;
}

std::uint64_t load32(const char* p) {
  std::uint32_t piece;
  std::memcpy(&piece, p, sizeof piece);
  return piece;
}

std::uint64_t load16(const char* p) {
  std::uint16_t piece;
  std::memcpy(&piece, p, sizeof piece);
  return piece;
}

// The bytes [at, n) (fewer than eight) as keyHash takes them: in the low bytes of a word,
// zero above. Read as two overlapping pieces, or as the eight bytes that end the key, so
// that no copy of a varying length is made and nothing outside [s, s + n) is read. The zero
// bytes above are none of the three marks.
std::uint64_t lastWord(const char* s, std::size_t at, std::size_t n) {
  const std::size_t rest = n - at;
  if (n >= 8) return load64(s + n - 8) >> (8 * (8 - rest));
  if (rest >= 4) return load32(s + at) | load32(s + n - 4) << (8 * (rest - 4));
  if (rest >= 2) return load16(s + at) | load16(s + n - 2) << (8 * (rest - 2));
  return static_cast<unsigned char>(s[at]);
}

}  // namespace

KeyScan scanKey(std::string_view key) {
  std::uint64_t hash = keyHashStart(key.size());
  std::uint64_t commas = 0;
  std::uint64_t breaks = 0;
  std::size_t at = 0;
  const auto take = [&](std::uint64_t word) {
    hash = keyHashStep(hash, word);
    commas |= lanesHolding(word, ',');
    breaks |= lanesHolding(word, '\n') | lanesHolding(word, '\r');
  };
  for (; at + 8 <= key.size(); at += 8) take(load64(key.data() + at));
  if (at < key.size()) take(lastWord(key.data(), at, key.size()));
  return KeyScan{keyHashEnd(hash), commas != 0, breaks != 0};
}

KeyScan scanKeyPlain(std::string_view key) {
  KeyScan scan;
  scan.hash = keyHash(key);
  for (const char c : key) {
    scan.comma |= c == ',';
    scan.lineBreak |= c == '\n' || c == '\r';
  }
  return scan;
}

}  // namespace langexport
