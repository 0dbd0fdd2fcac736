#pragma once
// A small deterministic generator: the same seed gives the same project on every
// platform and compiler, so only integer arithmetic is used.
#include <cstdint>

namespace genproject {

struct Rng {
  std::uint64_t state = 0;

  std::uint64_t next() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
  // lo .. hi inclusive.
  int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1))); }
  // True with the given chance in thousandths.
  bool permille(std::uint32_t p) { return below(1000) < p; }
};

// An independent stream for item `index` of a run seeded with `seed`, so that item k
// looks the same whatever the number of items generated.
inline Rng streamFor(std::uint64_t seed, std::uint64_t index) {
  Rng r{seed * 0x100000001B3ull ^ (index + 1) * 0xD6E8FEB86659FD93ull};
  r.next();
  return r;
}

}  // namespace genproject
