#include "platform/run_lock.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace langexport {
namespace {

// Times the lock file is tried again while its holder is removing it (it then refuses every
// open until its last handle closes, at once) or a lock was taken on a file just removed.
constexpr int kAttempts = 20;
constexpr DWORD kAttemptWaitMilliseconds = 25;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool identityOf(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileInformationByHandle(file, &info) != 0;
}

// Whether `path` still names the open file, and it is not on its way out.
bool stillNamed(HANDLE file, const std::wstring& path) {
  FILE_STANDARD_INFO standard{};
  if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) || standard.DeletePending) {
    return false;
  }
  const HANDLE named = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION held{};
  BY_HANDLE_FILE_INFORMATION seen{};
  const bool same = identityOf(file, held) && identityOf(named, seen) &&
                    held.dwVolumeSerialNumber == seen.dwVolumeSerialNumber &&
                    held.nFileIndexHigh == seen.nFileIndexHigh && held.nFileIndexLow == seen.nFileIndexLow;
  ::CloseHandle(named);
  return same;
}

}  // namespace

Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy) {
  busy = false;
  const std::wstring wide = windows::widen(path);
  DWORD error = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) ::Sleep(kAttemptWaitMilliseconds);
    // With the right to remove it on release; where that is not given, as before without it.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
      error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED) continue;  // most likely being removed by its holder
      break;
    }
    OVERLAPPED at{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      error = ::GetLastError();
      ::CloseHandle(file);
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        busy = true;
        return Status::success();
      }
      return Status::failure("lock " + path + ": " + windows::systemReason(error));
    }
    if (stillNamed(file, wide)) {
      lock.handle = reinterpret_cast<std::intptr_t>(file);
      lock.path = path;
      return Status::success();
    }
    ::CloseHandle(file);
    error = 0;
  }
  if (error == 0) {
    busy = true;  // each time another run took the path's new file first
    return Status::success();
  }
  return Status::failure("open " + path + ": " + windows::systemReason(error));
}

void releaseRunLock(RunLock& lock) {
  if (!lock.held()) return;
  const HANDLE file = reinterpret_cast<HANDLE>(lock.handle);
  // Marked for removal while still locked: no run opens it anew from here on, and it is gone
  // once the last handle on it closes. Without the right to remove it, it stays.
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  ::SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  // Closing the handle gives the lock back.
  ::CloseHandle(file);
  lock.handle = -1;
}

}  // namespace langexport
