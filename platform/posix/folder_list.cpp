#include "platform/folder_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace langexport {

Status listFilesUnder(const std::string& folder, std::vector<std::string>& files) {
  // Sub-folders wait their turn on a list rather than on the call stack, so depth costs nothing.
  std::vector<std::string> pending{""};
  bool top = true;
  while (!pending.empty()) {
    const std::string relative = std::move(pending.back());
    pending.pop_back();
    const std::string path = relative.empty() ? folder : folder + "/" + relative;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
      if (top) return Status::failure("open " + folder + ": " + std::strerror(errno));
      continue;
    }
    top = false;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = relative.empty() ? name : relative + "/" + name;
      struct stat info {};
      if (::lstat((folder + "/" + child).c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        pending.push_back(child);
      } else if (S_ISREG(info.st_mode)) {
        files.push_back(child);
      }
    }
    ::closedir(dir);
  }
  return Status::success();
}

}  // namespace langexport
