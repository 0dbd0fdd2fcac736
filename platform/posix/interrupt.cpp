#include "platform/interrupt.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/posix/interrupt_wake.h"

namespace langexport {
namespace {

// The process-wide state a signal handler needs: the flag, and a pipe whose read end
// turns readable on the first interrupt so that poll() calls wake. Both are only ever
// set, never cleared: once asked to stop, the process stays asked.
std::atomic<bool> requested{false};
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void wake() {
  const int descriptor = wakeWrite.load();
  if (descriptor < 0) return;
  const int savedErrno = errno;  // the interrupted code may be about to read errno
  const char byte = 1;
  // A full pipe already wakes every reader, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
  errno = savedErrno;
}

extern "C" void onInterruptSignal(int) {
  requested.store(true);
  wake();
}

bool makeNonBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0 &&
         ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

Status install() {
  int ends[2];
  if (::pipe(ends) != 0) return Status::failure(std::string("pipe: ") + ::strerror(errno));
  if (!makeNonBlocking(ends[0]) || !makeNonBlocking(ends[1])) {
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    return Status::failure(std::string("pipe: ") + ::strerror(error));
  }
  wakeRead.store(ends[0]);
  wakeWrite.store(ends[1]);
  if (requested.load()) wake();  // asked before the pipe existed
  struct sigaction action {};
  action.sa_handler = onInterruptSignal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (::sigaction(signal, &action, nullptr) != 0) {
      return Status::failure(std::string("sigaction: ") + ::strerror(errno));
    }
  }
  return Status::success();
}

}  // namespace

Status installInterruptHandler() {
  static std::once_flag once;
  static Status result;
  std::call_once(once, [] { result = install(); });
  return result;
}

bool interruptRequested() { return requested.load(); }

void requestInterrupt() { onInterruptSignal(0); }

bool sleepUnlessInterrupted(int milliseconds) {
  if (requested.load()) return true;
  struct pollfd wakeEnd {};
  wakeEnd.fd = wakeRead.load();  // poll() skips a negative descriptor: then a plain sleep
  wakeEnd.events = POLLIN;
  ::poll(&wakeEnd, 1, milliseconds < 0 ? 0 : milliseconds);
  return requested.load();
}

namespace posix {

int interruptWakeDescriptor() { return wakeRead.load(); }

}  // namespace posix
}  // namespace langexport
