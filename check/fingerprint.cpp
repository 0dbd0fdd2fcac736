#include "check/fingerprint.h"

#include <string_view>

namespace langexport {
namespace {

// FNV-1a over each text with its length first, so that no two tuples feed the same bytes.
struct TupleHash {
  std::uint64_t state = 14695981039346656037ULL;
  void byte(unsigned char b) {
    state ^= b;
    state *= 1099511628211ULL;
  }
  void number(std::uint64_t n) {
    for (int k = 0; k < 8; ++k) byte(static_cast<unsigned char>(n >> (8 * k)));
  }
  void text(std::string_view t) {
    number(t.size());
    for (const char c : t) byte(static_cast<unsigned char>(c));
  }
};

// FNV's low bits mix poorly: the last step spreads every bit over all of them.
std::uint64_t finished(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t tupleHash(const Finding& finding) {
  TupleHash h;
  h.text(finding.code);
  h.text(finding.file);
  h.number(finding.hasSheet ? 1 : 0);
  h.text(finding.sheet);
  if (finding.hasKey) {
    h.number(1);
    h.text(finding.table);
    h.text(finding.key);
  } else {
    h.number(finding.names.size() + 2);
    for (const std::string& name : finding.names) h.text(name);
  }
  return h.state;
}

}  // namespace

std::string fingerprintOf(const Finding& finding, std::uint32_t repeat) {
  TupleHash h;
  h.state = tupleHash(finding);
  h.number(repeat);
  const std::uint64_t value = finished(h.state);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int k = 0; k < 16; ++k) out[static_cast<std::size_t>(k)] = kDigits[(value >> (60 - 4 * k)) & 0xF];
  return out;
}

std::string nextFingerprint(FingerprintCounter& counter, const Finding& finding) {
  const std::uint32_t repeat = counter.seen[tupleHash(finding)]++;
  return fingerprintOf(finding, repeat);
}

}  // namespace langexport
