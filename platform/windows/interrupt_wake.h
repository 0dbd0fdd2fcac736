#pragma once
// For the platform's own waits: a manual-reset event that is set, and stays so, once an
// interrupt has arrived; null when the system would not give one.
#include <windows.h>

namespace langexport::windows {

HANDLE interruptWakeEvent();

}  // namespace langexport::windows
