/*
 * Wraps the system calls that read and change the process-wide working folder and test whether a
 * path is a folder.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace langexport {

Status currentWorkingFolder(std::string& out) {
  // PATH_MAX is no real limit on Linux, so grow until the whole path fits.
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return Status::failure(std::string("getcwd: ") + std::strerror(errno));
    // ERANGE means the path did not fit: 4096 bytes become 8192, then 16384, until it does.
    buffer.resize(buffer.size() * 2);
  }
  out.assign(buffer.data());
  return Status::success();
}

bool folderExists(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status changeWorkingFolder(const std::string& path) {
  if (::chdir(path.c_str()) != 0) return Status::failure("chdir " + path + ": " + std::strerror(errno));
  return Status::success();
}

}  // namespace langexport
