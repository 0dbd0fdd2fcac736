/*
 * Guards a run with an exclusive lock on a file, created if missing. The open handle kept in
 * RunLock is the lock itself, so it must stay open until releaseRunLock closes it; the file
 * remains on disk.
 */
#include "platform/run_lock.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace langexport {

Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy) {
  busy = false;
  const HANDLE file = ::CreateFileW(windows::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return Status::failure("open " + path + ": " + windows::systemReason(::GetLastError()));
  }
  OVERLAPPED at{};
  // One byte at offset 0 is enough, since contenders ask for the same byte and Windows can lock
  // past the end of an empty file.
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      busy = true;
      return Status::success();
    }
    return Status::failure("lock " + path + ": " + windows::systemReason(error));
  }
  lock.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

void releaseRunLock(RunLock& lock) {
  if (!lock.held()) return;
  // Closing the handle gives the lock back.
  ::CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
  lock.handle = -1;
}

}  // namespace langexport
