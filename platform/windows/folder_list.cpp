#include "platform/folder_list.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace langexport {

Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(windows::widen(folder + "/*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return Status::failure("open " + folder + ": " + windows::systemReason(::GetLastError()));
  }
  do {
    const std::string name = windows::narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    // Junctions and links are neither: they may lead out of the folder or round in a circle.
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back(FolderEntry{name, !link && folderEntry, !link && !folderEntry});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return Status::success();
}

}  // namespace langexport
