#include "platform/interrupt.h"

#include <atomic>

#include "platform/interrupt_system.h"

namespace langexport {
namespace {

// The process's one piece of global mutable state, set by a signal or console handler.
// Only ever set, never cleared: once asked to stop, the process stays asked.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");
std::atomic<int> exitStatusOfInterrupt{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

void markInterrupted(int exitStatus) {
  int none = 0;
  exitStatusOfInterrupt.compare_exchange_strong(none, exitStatus);
  requested.store(true);
}

int interruptExitStatus() {
  const int status = exitStatusOfInterrupt.load();
  return status == 0 ? 130 : status;
}

Status installInterruptHandler() {
  static const Status result = installSystemInterruptHandler();
  return result;
}

bool interruptRequested() { return requested.load(); }

}  // namespace langexport
