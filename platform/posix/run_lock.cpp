#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace langexport {
namespace {

// Times a lock taken on a file just removed is tried again before the run counts as busy.
constexpr int kAttempts = 16;

// Whether `path` still names the open file: its holder may have removed it (and another
// run made a new one) between the open and the lock.
bool stillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy) {
  busy = false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // A folder others may read but not write still lets the lock be taken on a file left there.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Status::failure("open " + path + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) {
        busy = true;
        return Status::success();
      }
      return Status::failure("lock " + path + ": " + std::strerror(error));
    }
    if (stillNamed(fd, path)) {
      lock.handle = fd;
      lock.path = path;
      return Status::success();
    }
    ::close(fd);
  }
  busy = true;  // each time another run took the path's new file first
  return Status::success();
}

void releaseRunLock(RunLock& lock) {
  if (!lock.held()) return;
  // Removed while still locked, so that no run takes the lock on a name about to go; one that
  // opened it before sees that the path no longer names it. A folder that takes no change keeps it.
  ::unlink(lock.path.c_str());
  // Closing the file gives the lock back.
  ::close(static_cast<int>(lock.handle));
  lock.handle = -1;
}

}  // namespace langexport
