/*
 * Forks and execs the tool, captures what it prints in files of a fresh temp folder or through a
 * pseudo-terminal, and reduces the wait status to one number. The plain and the limited run share
 * one blocking helper; the background run starts its child the same way but keeps the pid, polls
 * it, and leaves the capture files in place until destruction. Paths and argument arrays are built
 * before the fork, so that the child need not allocate. A child that fails before exec exits with
 * 126, and one whose exec fails with 127.
 */
#include "tests/support/run_tool.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace langexport::testing {
namespace {

// A file that cannot be opened gives an empty text, as when the child failed before creating it.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Child side: only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeTool(const char* exe, char* const argv[], const char* dir, const char* outPath,
                             const char* errPath, const ToolLimits& limits) {
  int in = ::open("/dev/null", O_RDONLY);
  int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Merged streams share one open file and so one write position; opening the path twice would let
  // them overwrite each other.
  int err = errPath != nullptr ? ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600) : out;
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  // This comes before exec, so a relative exe path is looked up from the tool's work folder.
  if (::chdir(dir) != 0) ::_exit(126);
  if (limits.addressSpaceBytes != 0) {
    // Soft and hard limit are equal, so an unprivileged tool cannot raise its own limit again;
    // exec keeps both.
    const struct rlimit space = {static_cast<rlim_t>(limits.addressSpaceBytes),
                                 static_cast<rlim_t>(limits.addressSpaceBytes)};
    if (::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(126);
  }
  if (limits.seconds != 0) ::alarm(limits.seconds);  // outlives exec: SIGALRM ends the tool
  ::execv(exe, argv);
  ::_exit(127);
}

// A null-ended array of pointers into `texts`, for exec; `texts` must outlive it.
std::vector<char*> execArray(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The argument texts, the exe first, and the pointers execv wants into them.
struct ArgVector {
  std::vector<std::string> texts;
  // These point into the buffers of `texts`, so changing `texts` afterwards would leave them
  // stale.
  std::vector<char*> pointers;
};

// Expects a fresh `out`, since the pointers are appended. Exe "/bin/t" with args {"-v"} gives the
// pointers "/bin/t", "-v", null.
void fillArgs(ArgVector& out, const std::string& exe, const std::vector<std::string>& args) {
  out.texts = {exe};
  out.texts.insert(out.texts.end(), args.begin(), args.end());
  for (std::string& a : out.texts) out.pointers.push_back(a.data());
  out.pointers.push_back(nullptr);
}

// exit(3) gives 3; death by a signal, such as the SIGALRM of a time limit, gives -1.
int exitStatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

ToolRun runToolHeld(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                    const std::vector<std::string>& args, bool mergeStreams, const ToolLimits& limits);

}  // namespace

ToolRun runTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                const std::vector<std::string>& args, bool mergeStreams) {
  return runToolHeld(exe, workDir, args, mergeStreams, ToolLimits{});
}

bool canLimitTool(std::string& why) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  why = "a sanitizer's shadow memory takes more address space than any limit worth testing";
  return false;
#else
  // Clears any reason left in `why` by an earlier call.
  why.clear();
  return true;
#endif
}

ToolRun runToolWithin(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                      const std::vector<std::string>& args, const ToolLimits& limits) {
  return runToolHeld(exe, workDir, args, false, limits);
}

namespace {

ToolRun runToolHeld(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                    const std::vector<std::string>& args, bool mergeStreams, const ToolLimits& limits) {
  ToolRun run;
  // A writable array, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/langexport-run-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    run.failure = std::string("mkdtemp: ") + std::strerror(errno);
    return run;
  }
  const std::filesystem::path captureDir = pattern;
  const std::string outPath = (captureDir / "out").string();
  const std::string errPath = (captureDir / "err").string();
  const std::string exeText = exe.string();
  const std::string dirText = workDir.string();
  ArgVector argv;
  fillArgs(argv, exeText, args);

  pid_t child = ::fork();
  if (child < 0) {
    run.failure = std::string("fork: ") + std::strerror(errno);
  } else if (child == 0) {
    // The child never returns from this call, so the cleanup below runs in the parent alone.
    becomeTool(exeText.c_str(), argv.pointers.data(), dirText.c_str(), outPath.c_str(),
               mergeStreams ? nullptr : errPath.c_str(), limits);
  } else {
    int status = 0;
    // A signal to the test process can interrupt the wait. Without the retry, `status` would still
    // be 0 and read as a successful exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = exitStatusOf(status);
    // A tool that itself exits with 126 or 127 is reported the same way.
    if (run.exitStatus == 126 || run.exitStatus == 127) run.failure = "the tool could not be started";
    run.out = slurp(outPath);
    if (!mergeStreams) run.err = slurp(errPath);
  }
  std::error_code ignored;
  std::filesystem::remove_all(captureDir, ignored);
  return run;
}

}  // namespace

// Drains the terminal before waiting for the child: waiting first could hang, with the child
// blocked on a full terminal buffer. Both output streams arrive mixed in `out`, and `err` stays
// empty.
ToolRun runToolOnTerminal(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                          const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  ToolRun run;
  const std::string exeText = exe.string();
  const std::string dirText = workDir.string();
  ArgVector argv;
  fillArgs(argv, exeText, args);
  // A copy, because execve takes pointers to non-const text.
  std::vector<std::string> envText = environment;
  std::vector<char*> envp = execArray(envText);

  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) {
    run.failure = std::string("forkpty: ") + std::strerror(errno);
    return run;
  }
  if (child == 0) {
    if (::chdir(dirText.c_str()) != 0) ::_exit(126);
    ::execve(exeText.c_str(), argv.pointers.data(), envp.data());
    ::_exit(127);
  }
  // The terminal reports an error once the child has closed its side: that is the end.
  char block[4096];
  for (;;) {
    const ssize_t n = ::read(terminal, block, sizeof block);
    if (n > 0) {
      run.out.append(block, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(terminal);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitStatus = exitStatusOf(status);
  if (run.exitStatus == 126 || run.exitStatus == 127) run.failure = "the tool could not be started";
  // The terminal turns each "\n" into "\r\n", so "a\nb" arrives as "a\r\nb" and is restored here.
  std::erase(run.out, '\r');
  return run;
}

struct BackgroundTool::Child {
  pid_t pid = -1;                // -1 once reaped (or never started)
  // Kept after reaping, so that later waits can still return it.
  int exitStatus = -1;
  std::filesystem::path captureDir;
};

BackgroundTool::BackgroundTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                               const std::vector<std::string>& args, const ToolLimits& limits)
    : child_(std::make_unique<Child>()) {
  char pattern[] = "/tmp/langexport-watch-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    failure_ = std::string("mkdtemp: ") + std::strerror(errno);
    // The pid is still -1 here, so interrupt() returns false and waitForExit() returns -1 at once.
    return;
  }
  child_->captureDir = pattern;
  const std::string outPath = (child_->captureDir / "out").string();
  const std::string errPath = (child_->captureDir / "err").string();
  const std::string exeText = exe.string();
  const std::string dirText = workDir.string();
  ArgVector argv;
  fillArgs(argv, exeText, args);
  child_->pid = ::fork();
  // Trouble in the child does not reach failure_; it shows as 126 or 127 from waitForExit.
  if (child_->pid == 0) becomeTool(exeText.c_str(), argv.pointers.data(), dirText.c_str(), outPath.c_str(), errPath.c_str(),
                                        limits);
  if (child_->pid < 0) failure_ = std::string("fork: ") + std::strerror(errno);
}

BackgroundTool::~BackgroundTool() {
  // The check matters: kill with pid -1 would signal every process this user may signal.
  if (child_->pid > 0) {
    ::kill(child_->pid, SIGKILL);
    // Reaping leaves no zombie and ensures the child has stopped writing before its folder is
    // removed.
    int status = 0;
    while (::waitpid(child_->pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  std::error_code ignored;
  if (!child_->captureDir.empty()) std::filesystem::remove_all(child_->captureDir, ignored);
}

std::string BackgroundTool::out() const { return slurp(child_->captureDir / "out"); }
std::string BackgroundTool::err() const { return slurp(child_->captureDir / "err"); }

// An unreaped child keeps its pid reserved, and a reaped one has pid -1, so the signal cannot
// reach an unrelated process that took over the number.
bool BackgroundTool::interrupt() { return child_->pid > 0 && ::kill(child_->pid, SIGINT) == 0; }

// Checks the child before the deadline, so a timeout of 0 still polls once.
std::optional<int> BackgroundTool::waitForExit(int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (child_->pid > 0) {
    int status = 0;
    const pid_t ended = ::waitpid(child_->pid, &status, WNOHANG);
    if (ended == child_->pid) {
      child_->pid = -1;
      child_->exitStatus = exitStatusOf(status);
    } else if (ended < 0 && errno != EINTR) {
      // A failed wait looks to the caller like a child that is still running.
      return std::nullopt;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    } else {
      // With a timeout of 25 ms the checks fall at roughly 0, 10, 20 and 30 ms, so the return can
      // be slightly late.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return child_->exitStatus;
}

bool canInterruptBackgroundTool() { return true; }

// Does not affect runToolOnTerminal, which passes its own environment.
void setToolEnvironment(const std::string& name, const std::string& value) {
  if (value.empty()) {
    ::unsetenv(name.c_str());
  } else {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace langexport::testing
