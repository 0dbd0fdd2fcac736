#include "platform/interrupt.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/interrupt_wake.h"
#include "platform/windows/wide.h"

namespace langexport {
namespace {

// The process-wide state the console handler needs: the flag, and an event waits wake on.
// Only ever set, never cleared: once asked to stop, the process stays asked.
std::atomic<bool> requested{false};

// The system calls this on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
  requestInterrupt();
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The process ends as soon as this returns: hold on, so that the run can finish the
    // table it writes and return from main (the system allows about five seconds).
    ::Sleep(10000);
  }
  return TRUE;
}

Status install() {
  if (windows::interruptWakeEvent() == nullptr) {
    return Status::failure("CreateEvent: " + windows::systemReason(::GetLastError()));
  }
  if (!::SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
    return Status::failure("SetConsoleCtrlHandler: " + windows::systemReason(::GetLastError()));
  }
  return Status::success();
}

}  // namespace

Status installInterruptHandler() {
  static const Status result = install();
  return result;
}

bool interruptRequested() { return requested.load(); }

void requestInterrupt() {
  requested.store(true);
  if (HANDLE event = windows::interruptWakeEvent()) ::SetEvent(event);
}

bool sleepUnlessInterrupted(int milliseconds) {
  const DWORD wait = milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds);
  if (!requested.load()) {
    if (HANDLE event = windows::interruptWakeEvent()) {
      ::WaitForSingleObject(event, wait);
    } else {
      ::Sleep(wait);
    }
  }
  return requested.load();
}

namespace windows {

HANDLE interruptWakeEvent() {
  static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

}  // namespace windows
}  // namespace langexport
