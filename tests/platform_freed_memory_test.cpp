// The allocator settings: on glibc the allocator is really asked (a build that skipped the
// calls would leave a watch holding every byte it ever freed), elsewhere nothing is claimed.
#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace langexport {
namespace {

TEST(PlatformFreedMemory, AllocatorIsAskedOnGlibc) {
  const bool shared = shareOneHeap();
  // Memory freed on another thread, then given back: nothing breaks either way.
  std::thread([] {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int k = 0; k < 64; ++k) blocks.push_back(std::make_unique<char[]>(64 * 1024));
  }).join();
  const bool gaveBack = giveBackFreedMemory();
#if defined(__GLIBC__)
  EXPECT_TRUE(shared);
  EXPECT_TRUE(gaveBack);
#elif defined(_WIN32)
  EXPECT_FALSE(shared);  // one process heap already
  (void)gaveBack;
#else
  EXPECT_FALSE(shared);
  EXPECT_FALSE(gaveBack);
#endif
}

}  // namespace
}  // namespace langexport
