#include "platform/interrupt.h"

#include <windows.h>

#include "platform/interrupt_system.h"
#include "platform/windows/interrupt_wake.h"
#include "platform/windows/wide.h"

namespace langexport {
namespace {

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

}  // namespace

Status installSystemInterruptHandler() {
  if (windows::interruptWakeEvent() == nullptr) {
    return Status::failure("CreateEvent: " + windows::systemReason(::GetLastError()));
  }
  if (!::SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
    return Status::failure("SetConsoleCtrlHandler: " + windows::systemReason(::GetLastError()));
  }
  return Status::success();
}

void keepRunningWhenOutputCloses() {
  // Nothing to do: a write to a closed pipe fails there without ending the process.
}

void requestInterrupt() {
  markInterrupted(130);
  if (HANDLE event = windows::interruptWakeEvent()) ::SetEvent(event);
}

bool sleepUnlessInterrupted(int milliseconds) {
  const DWORD wait = milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds);
  if (!interruptRequested()) {
    if (HANDLE event = windows::interruptWakeEvent()) {
      ::WaitForSingleObject(event, wait);
    } else {
      ::Sleep(wait);
    }
  }
  return interruptRequested();
}

namespace windows {

HANDLE interruptWakeEvent() {
  static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

}  // namespace windows
}  // namespace langexport
