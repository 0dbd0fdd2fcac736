#pragma once
// One export at a time: a lock held on one file, released when the process ends however it
// ends, so a killed run never leaves the project locked.
#include <cstdint>
#include <string>

#include "platform/status.h"

namespace langexport {

struct RunLock {
  std::intptr_t handle = -1;
  bool held() const { return handle != -1; }
};

// Takes the lock on the file at `path` (created when missing) without waiting: `busy` says
// another process holds it. A failure means no lock could be had at all.
Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy);

// Gives the lock back and closes its file.
void releaseRunLock(RunLock& lock);

}  // namespace langexport
