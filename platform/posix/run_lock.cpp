#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace langexport {

Status tryTakeRunLock(const std::string& path, RunLock& lock, bool& busy) {
  busy = false;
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
  lock.handle = fd;
  return Status::success();
}

void releaseRunLock(RunLock& lock) {
  if (!lock.held()) return;
  // Closing the file gives the lock back.
  ::close(static_cast<int>(lock.handle));
  lock.handle = -1;
}

}  // namespace langexport
