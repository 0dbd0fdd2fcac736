#include "platform/folder_list.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace langexport {

Status listFilesUnder(const std::string& folder, std::vector<std::string>& files) {
  // Sub-folders wait their turn on a list rather than on the call stack, so depth costs nothing.
  std::vector<std::string> pending{""};
  bool top = true;
  while (!pending.empty()) {
    const std::string relative = std::move(pending.back());
    pending.pop_back();
    const std::string path = relative.empty() ? folder : folder + "/" + relative;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(windows::widen(path + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      if (top) return Status::failure("open " + folder + ": " + windows::systemReason(::GetLastError()));
      continue;
    }
    top = false;
    do {
      const std::string name = windows::narrow(found.cFileName);
      if (name == "." || name == "..") continue;
      const std::string child = relative.empty() ? name : relative + "/" + name;
      // Junctions and links are not followed: they may lead out of the folder or round in a circle.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        pending.push_back(child);
      } else {
        files.push_back(child);
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  return Status::success();
}

}  // namespace langexport
