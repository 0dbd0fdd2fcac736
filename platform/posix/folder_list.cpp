/*
 * Lists a folder's direct entries, judging each by lstat, so a symbolic link counts as neither
 * folder nor regular file.
 */
#include "platform/folder_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace langexport {

Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return Status::failure("open " + folder + ": " + std::strerror(errno));
  while (const dirent* found = ::readdir(dir)) {
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // An entry that vanishes between readdir and lstat is left out instead of failing the whole
    // listing.
    if (::lstat((folder + "/" + name).c_str(), &info) != 0) continue;
    entries.push_back(FolderEntry{name, S_ISDIR(info.st_mode), S_ISREG(info.st_mode)});
  }
  ::closedir(dir);
  return Status::success();
}

}  // namespace langexport
