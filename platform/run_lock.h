#pragma once
// One export at a time: a lock held on one file, released when the process ends however it
// ends, so a killed run never leaves the project locked. The holder removes the file when it
// gives the lock back, so that once no run is running nothing of it is left (a killed run's
// file is taken and removed by the next run); a run that locked a file its holder had just
// removed sees that the path no longer names it and tries again.
#include <cstdint>
#include <string>

#include "platform/status.h"

namespace langexport {

struct RunLock {
  std::intptr_t handle = -1;
  std::string path;  // the locked file, removed on release
  bool held() const { return handle != -1; }
};

// Takes the lock on the file at `path` (created when missing) without waiting: `busy` says
// another process holds it. A failure means no lock could be had at all.
Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy);

// Removes the file, gives the lock back and closes the file.
void releaseRunLock(RunLock& lock);

}  // namespace langexport
