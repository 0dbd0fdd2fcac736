#include "check/hash_order.h"

#include <algorithm>
#include <array>

namespace langexport {
namespace {

// Three digits of 11 bits cover the top half, least significant first: 32..42, 43..53, 54..63.
constexpr int kDigitBits = 11;
constexpr std::size_t kDigitValues = std::size_t{1} << kDigitBits;
constexpr int kShifts[3] = {32, 43, 54};
// Below this, the counts cost more than a compare sort.
constexpr std::size_t kFewEntries = 256;

}  // namespace

void sortByHash(std::span<const std::uint64_t> entries, std::vector<std::uint64_t>& sorted,
                std::vector<std::uint64_t>& scratch) {
  const std::size_t n = entries.size();
  sorted.resize(n);
  if (n < kFewEntries) {
    // Row numbers rise with the order given, so sorting whole entries keeps that order within a hash.
    std::copy(entries.begin(), entries.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return;
  }
  scratch.resize(n);
  std::array<std::array<std::size_t, kDigitValues>, 3> counts{};
  for (const std::uint64_t e : entries) {
    for (int d = 0; d < 3; ++d) ++counts[d][(e >> kShifts[d]) & (kDigitValues - 1)];
  }
  for (auto& digit : counts) {
    std::size_t start = 0;
    for (std::size_t& count : digit) {
      const std::size_t c = count;
      count = start;
      start += c;
    }
  }
  // entries -> sorted -> scratch -> sorted.
  const auto pass = [&](std::span<const std::uint64_t> from, std::vector<std::uint64_t>& to, int d) {
    std::size_t* next = counts[d].data();
    for (const std::uint64_t e : from) to[next[(e >> kShifts[d]) & (kDigitValues - 1)]++] = e;
  };
  pass(entries, sorted, 0);
  pass(sorted, scratch, 1);
  pass(scratch, sorted, 2);
}

void sortByHashPlain(std::span<const std::uint64_t> entries, std::vector<std::uint64_t>& sorted) {
  sorted.assign(entries.begin(), entries.end());
  std::sort(sorted.begin(), sorted.end());
}

}  // namespace langexport
