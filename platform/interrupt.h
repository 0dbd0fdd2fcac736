#pragma once
// Ctrl+C, a closed console, SIGINT/SIGTERM/SIGHUP: all become one request to stop. The
// request is the process's one piece of global state, a flag the handler sets and nothing
// clears; waits in the platform layer wake on it.
#include "platform/status.h"

namespace langexport {

// Installs the handler; calling it again does nothing more.
Status installInterruptHandler();

// Whether an interrupt has arrived since the handler was installed (or was requested).
bool interruptRequested();

// The exit status of a process that stops for the interrupt: 128 + the signal's number on
// POSIX (130 for Ctrl+C), 130 on Windows for every console event.
int interruptExitStatus();

// Makes a closed standard output or error only stop the printing: the write fails, and no
// signal ends the process for it.
void keepRunningWhenOutputCloses();

// Does what the handler does: sets the flag and wakes every wait. Safe from any thread.
void requestInterrupt();

// Sleeps up to `milliseconds`; returns early, with true, when an interrupt arrives.
bool sleepUnlessInterrupted(int milliseconds);

}  // namespace langexport
