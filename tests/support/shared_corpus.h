#pragma once
// The shared corpus is not part of the repository. Where it is missing, tests that need it
// skip, saying so; under CI (environment variable CI set) that is a failure instead. Such tests
// are named in tests/CMakeLists.txt (corpus_filter_<program>), which runs them as a ctest test
// of their own, so that the summary shows them as skipped, not passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace langexport::testing {

inline bool runningInCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace langexport::testing

// In a fixture's SetUp: fail or skip when `present` is false; `where` names what is missing.
#define LANGEXPORT_NEED_SHARED(present, where)                                                                  \
  do {                                                                                                         \
    if (!(present)) {                                                                                          \
      if (::langexport::testing::runningInCi()) {                                                              \
        FAIL() << "the shared corpus is missing: " << (where) << " (CI is set, so this cannot be skipped)";    \
      }                                                                                                        \
      GTEST_SKIP() << "no shared corpus at " << (where) << "; skipped (with CI set this fails)";               \
    }                                                                                                          \
  } while (false)
