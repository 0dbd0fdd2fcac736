#pragma once
// A small fixed pseudo-random sequence for tests that draw many cases: the same seed gives
// the same cases on every machine and every run.
#include <cstdint>

namespace langexport::testing {

struct TestRandom {
  std::uint32_t seed;
  std::uint32_t operator()() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  }
};

}  // namespace langexport::testing
