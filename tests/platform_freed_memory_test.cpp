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

// A sanitizer brings an allocator of its own, which takes no such settings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

TEST(PlatformFreedMemory, AllocatorIsAskedOnGlibc) {
  const bool shared = shareOneHeap();
  // Memory freed on another thread, then given back: nothing breaks either way.
  std::thread([] {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int k = 0; k < 64; ++k) blocks.push_back(std::make_unique<char[]>(64 * 1024));
  }).join();
  const bool gaveBack = giveBackFreedMemory();
#if defined(__GLIBC__)
  EXPECT_EQ(shared, !kSanitizerAllocator);
  EXPECT_TRUE(gaveBack);
#elif defined(_WIN32)
  EXPECT_FALSE(shared);  // one process heap already
  (void)gaveBack;
  (void)kSanitizerAllocator;
#else
  (void)kSanitizerAllocator;
  EXPECT_FALSE(shared);
  EXPECT_FALSE(gaveBack);
#endif
}

}  // namespace
}  // namespace langexport
