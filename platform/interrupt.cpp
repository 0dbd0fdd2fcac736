#include "platform/interrupt.h"

#include <atomic>

#include "platform/interrupt_system.h"

namespace langexport {
namespace {

// The process's one piece of global mutable state, set by a signal or console handler.
// Only ever set, never cleared: once asked to stop, the process stays asked.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

void markInterrupted() { requested.store(true); }

Status installInterruptHandler() {
  static const Status result = installSystemInterruptHandler();
  return result;
}

bool interruptRequested() { return requested.load(); }

}  // namespace langexport
