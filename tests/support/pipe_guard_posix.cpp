/*
 * Runs a read beside a guard thread that steps in only when the read is still going after ten
 * seconds. Both sides share two atomic flags: `done` ends the guard, and `waited` records that it
 * had to act.
 */
#include "tests/support/pipe_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace langexport::testing {

PipeGuard::PipeGuard(std::string path, bool withWriter, std::string_view bytes) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) return;
  if (withWriter) {
    // Linux opens a pipe for reading and writing at once, without a peer. O_NONBLOCK makes a write
    // that does not fit come back short, which leaves `ready_` false.
    writer_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (writer_ < 0 || ::write(writer_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
  }
  ready_ = true;
}

PipeGuard::~PipeGuard() {
  if (writer_ >= 0) ::close(writer_);
  ::unlink(path_.c_str());
}

bool PipeGuard::returnsAtOnce(const std::function<void()>& read) {
  std::atomic<bool> done{false};
  std::atomic<bool> waited{false};
  std::thread guard([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done) return;
    waited = true;
    // Without a writer, an open waiting for one goes on, and a read sees the end of the pipe.
    if (writer_ >= 0) ::close(std::exchange(writer_, -1));
    while (!done) {
      // With O_NONBLOCK this open fails at once when nobody reads, so the guard itself cannot get
      // stuck.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  read();
  done = true;
  guard.join();
  return !waited;
}

std::string PipeGuard::waiting() {
  std::string bytes;
  if (writer_ < 0) return bytes;
  char chunk[4096];
  // The pipe's own writer is this descriptor, so an empty pipe gives an error (-1), not an end of
  // file; either ends the loop.
  for (ssize_t n; (n = ::read(writer_, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace langexport::testing
