#include "platform/interrupt.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/interrupt_system.h"
#include "platform/posix/interrupt_wake.h"

namespace langexport {
namespace {

// Beside the flag, the signal handler needs the write end of a pipe whose read end turns
// readable on the first interrupt, so that poll() calls wake. Set once, never cleared.
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

// Sets the flag and wakes the waits; only async-signal-safe calls.
void setAndWake(int exitStatus) {
  markInterrupted(exitStatus);
  const int descriptor = wakeWrite.load();
  if (descriptor < 0) return;
  const int savedErrno = errno;  // the interrupted code may be about to read errno
  const char byte = 1;
  // A full pipe already wakes every reader, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
  errno = savedErrno;
}

extern "C" void onInterruptSignal(int signal) { setAndWake(128 + signal); }

// Started with the hang-up signal ignored (as under nohup): the starter wants it to run on.
bool ignoredAtStart(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

bool configure(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0 &&
         ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

// The pipe's read end, made once on first use (never from the signal handler: the handler
// is installed only after this has run); -1 when the system would not give a pipe.
int wakeRead() {
  static const int readEnd = [] {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    if (!configure(ends[0]) || !configure(ends[1])) {
      ::close(ends[0]);
      ::close(ends[1]);
      return -1;
    }
    wakeWrite.store(ends[1]);
    return ends[0];
  }();
  return readEnd;
}

}  // namespace

Status installSystemInterruptHandler() {
  if (wakeRead() < 0) return Status::failure(std::string("pipe: ") + ::strerror(errno));
  struct sigaction action {};
  action.sa_handler = onInterruptSignal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (signal == SIGHUP && ignoredAtStart(signal)) continue;
    if (::sigaction(signal, &action, nullptr) != 0) {
      return Status::failure(std::string("sigaction: ") + ::strerror(errno));
    }
  }
  return Status::success();
}

void requestInterrupt() {
  wakeRead();
  setAndWake(128 + SIGINT);
}

void keepRunningWhenOutputCloses() { ::signal(SIGPIPE, SIG_IGN); }

bool sleepUnlessInterrupted(int milliseconds) {
  struct pollfd wakeEnd {};
  wakeEnd.fd = wakeRead();  // poll() skips a negative descriptor: then a plain sleep
  wakeEnd.events = POLLIN;
  if (!interruptRequested()) ::poll(&wakeEnd, 1, milliseconds < 0 ? 0 : milliseconds);
  return interruptRequested();
}

namespace posix {

int interruptWakeDescriptor() { return wakeRead(); }

}  // namespace posix
}  // namespace langexport
