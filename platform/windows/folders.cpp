#include "platform/folders.h"

#include "platform/windows/wide.h"

#include <windows.h>

#include <algorithm>

namespace langexport {

Status currentWorkingFolder(std::string& out) {
  // The first call tells the size including the terminator; the folder may change in between.
  std::wstring wide;
  for (;;) {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return Status::failure("getcwd: " + windows::systemReason(::GetLastError()));
    wide.resize(needed);
    const DWORD length = ::GetCurrentDirectoryW(needed, wide.data());
    if (length == 0) return Status::failure("getcwd: " + windows::systemReason(::GetLastError()));
    if (length < needed) {
      wide.resize(length);
      break;
    }
  }
  out = windows::narrow(wide);
  std::replace(out.begin(), out.end(), '\\', '/');
  // "C:/" keeps its slash as a root; any other folder is given without one.
  if (out.size() > 3 && out.back() == '/') out.pop_back();
  return Status::success();
}

bool folderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(windows::widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status changeWorkingFolder(const std::string& path) {
  if (!::SetCurrentDirectoryW(windows::widen(path).c_str())) {
    return Status::failure("chdir " + path + ": " + windows::systemReason(::GetLastError()));
  }
  return Status::success();
}

}  // namespace langexport
