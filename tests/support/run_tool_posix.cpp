/*
 * Starts the tool in a child process, waits for its end and returns its exit status with the bytes
 * it wrote. runTool sends the streams to files in a temp folder and reads them after the exit,
 * while runToolOnTerminal gives the child a terminal and collects the output as it comes. In both,
 * the argument texts and pointers are built before the fork, so that the child only has to change
 * directory and exec.
 */
#include "tests/support/run_tool.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace langexport::testing {
namespace {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Child side: only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeTool(const char* exe, char* const argv[], const char* dir, const char* outPath,
                             const char* errPath) {
  int in = ::open("/dev/null", O_RDONLY);
  int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // When merged, both streams share one open file and its write position, so their output lands in
  // the order written and neither overwrites the other.
  int err = errPath != nullptr ? ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600) : out;
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  // Comes before the exec, so a relative `exe` is looked up from `dir`.
  if (::chdir(dir) != 0) ::_exit(126);
  ::execv(exe, argv);
  ::_exit(127);
}

// A null-ended array of pointers into `texts`, for exec; `texts` must outlive it.
std::vector<char*> execArray(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  // These pointers go stale if a text is changed or the vector grows afterwards.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ToolRun runTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                const std::vector<std::string>& args, bool mergeStreams) {
  ToolRun run;
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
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

  std::vector<std::string> argText{exeText};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv = execArray(argText);

  pid_t child = ::fork();
  if (child < 0) {
    run.failure = std::string("fork: ") + std::strerror(errno);
  } else if (child == 0) {
    becomeTool(exeText.c_str(), argv.data(), dirText.c_str(), outPath.c_str(),
               mergeStreams ? nullptr : errPath.c_str());
  } else {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal has no exit code, and the status stays -1.
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    // The child leaves with 126 when its setup fails and with 127 when the exec fails.
    if (run.exitStatus == 126 || run.exitStatus == 127) run.failure = "the tool could not be started";
    run.out = slurp(outPath);
    if (!mergeStreams) run.err = slurp(errPath);
  }
  std::error_code ignored;
  std::filesystem::remove_all(captureDir, ignored);
  return run;
}

ToolRun runToolOnTerminal(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                          const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  ToolRun run;
  const std::string exeText = exe.string();
  const std::string dirText = workDir.string();
  std::vector<std::string> argText{exeText};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv = execArray(argText);
  std::vector<std::string> envText = environment;
  std::vector<char*> envp = execArray(envText);

  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) {
    run.failure = std::string("forkpty: ") + std::strerror(errno);
    return run;
  }
  if (child == 0) {
    if (::chdir(dirText.c_str()) != 0) ::_exit(126);
    ::execve(exeText.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // The terminal reports an error once the child has closed its side: that is the end.
  char block[4096];
  // Reads to the end before waiting for the child: a tool that fills the terminal's buffer would
  // block in its write and never exit.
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
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (run.exitStatus == 126 || run.exitStatus == 127) run.failure = "the tool could not be started";
  // The terminal turns each '\n' into "\r\n" on output; this removes every '\r', also those the
  // tool wrote itself.
  std::erase(run.out, '\r');
  return run;
}

}  // namespace langexport::testing
