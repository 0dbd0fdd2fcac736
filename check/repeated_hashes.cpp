#include "check/repeated_hashes.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace langexport {
namespace {

// About eight hashes a bucket, at most 4 M buckets (16 MiB of counts for 32 M keys).
int bucketBits(std::size_t count) {
  return std::clamp(static_cast<int>(std::bit_width(count / 8)), 1, 22);
}

// Appends the hashes that repeat within `bucket` (sorted in place). Buckets hold a few
// entries unless one key repeats many times: then the library sort.
void collectRepeats(std::uint64_t* bucket, std::size_t size, std::vector<std::uint64_t>& repeated) {
  if (size > 16) std::sort(bucket, bucket + size);
  for (std::size_t k = 1; k < size && size <= 16; ++k) {
    const std::uint64_t h = bucket[k];
    std::size_t at = k;
    for (; at > 0 && bucket[at - 1] > h; --at) bucket[at] = bucket[at - 1];
    bucket[at] = h;
  }
  for (std::size_t k = 1; k < size; ++k) {
    if (bucket[k] == bucket[k - 1] && (repeated.empty() || repeated.back() != bucket[k])) {
      repeated.push_back(bucket[k]);
    }
  }
}

}  // namespace

std::vector<std::uint64_t> repeatedHashes(const std::vector<std::span<const std::uint64_t>>& pieces) {
  std::size_t count = 0;
  for (const auto piece : pieces) {
    for (const std::uint64_t h : piece) count += h != 0;
  }
  std::vector<std::uint64_t> repeated;
  if (count < 2) return repeated;
  const int bits = bucketBits(count);
  const int shift = 64 - bits;
  std::vector<std::uint32_t> starts((std::size_t{1} << bits) + 1, 0);
  for (const auto piece : pieces) {
    for (const std::uint64_t h : piece) {
      if (h != 0) ++starts[(h >> shift) + 1];
    }
  }
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  // Not cleared: every place is written before it is read.
  const auto grouped = std::make_unique_for_overwrite<std::uint64_t[]>(count);
  {
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (const auto piece : pieces) {
      for (const std::uint64_t h : piece) {
        if (h != 0) grouped[next[h >> shift]++] = h;
      }
    }
  }
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    if (starts[b + 1] - starts[b] > 1) collectRepeats(grouped.get() + starts[b], starts[b + 1] - starts[b], repeated);
  }
  return repeated;
}

std::vector<std::uint64_t> repeatedHashesPlain(const std::vector<std::span<const std::uint64_t>>& pieces) {
  std::vector<std::uint64_t> all;
  for (const auto piece : pieces) {
    for (const std::uint64_t h : piece) {
      if (h != 0) all.push_back(h);
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<std::uint64_t> repeated;
  for (std::size_t k = 1; k < all.size(); ++k) {
    if (all[k] == all[k - 1] && (repeated.empty() || repeated.back() != all[k])) repeated.push_back(all[k]);
  }
  return repeated;
}

}  // namespace langexport
