#pragma once
// A named pipe (POSIX systems only) that the code under test must refuse without waiting on
// it. Should the code wait after all, the guard ends the wait after a few seconds (writers
// that come and go, and its own writer closed), so that the test fails instead of hanging.
#ifndef _WIN32
#include <functional>
#include <string>
#include <string_view>

namespace langexport::testing {

class PipeGuard {
 public:
  // Makes the pipe at `path` (UTF-8; nothing may stand there) and, when `withWriter`, holds
  // it open for writing with `bytes` waiting in it, as a program writing a workbook would.
  PipeGuard(std::string path, bool withWriter, std::string_view bytes = {});
  ~PipeGuard();  // closes the writer and removes the pipe
  PipeGuard(const PipeGuard&) = delete;
  PipeGuard& operator=(const PipeGuard&) = delete;

  // Whether the pipe was made (and its writer opened, when asked for).
  bool ready() const { return ready_; }
  // Runs `read`; true when it came back without the guard having to end a wait on the pipe.
  bool returnsAtOnce(const std::function<void()>& read);
  // The bytes waiting in the pipe, taken without waiting (the writer's, when none read them).
  std::string waiting();

 private:
  std::string path_;
  int writer_ = -1;  // read and write: open at once, and a writer for as long as it is held
  bool ready_ = false;
};

}  // namespace langexport::testing
#endif
