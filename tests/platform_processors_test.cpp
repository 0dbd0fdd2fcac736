// The processors this process may run on: at least one, and no more than the system has.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <thread>

namespace langexport {
namespace {

TEST(PlatformProcessors, AtLeastOneAndNoMoreThanTheSystemHas) {
  const int usable = usableProcessors();
  EXPECT_GE(usable, 1);
  const unsigned system = std::thread::hardware_concurrency();
  if (system != 0) {
    EXPECT_LE(static_cast<unsigned>(usable), system);
  }
}

}  // namespace
}  // namespace langexport
