#pragma once
// Inside the interrupt: the flag lives in one place; each system's side installs its own
// handler, which calls markInterrupted().
#include "platform/status.h"

namespace langexport {

// Sets the flag; async-signal-safe (a lock-free atomic store). `exitStatus` is what the
// process ends with when it stops for this interrupt; the first one counts.
void markInterrupted(int exitStatus = 130);

// Provided by each system's side: installs the handler, called once.
Status installSystemInterruptHandler();

}  // namespace langexport
