#pragma once
// Runs the built tool as a child process, the one part of the tests that differs
// between systems.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace langexport::testing {

struct ToolRun {
  int exitStatus = -1;  // -1 when the tool could not be run or did not exit normally
  std::string out;      // standard output bytes; both streams when merged
  std::string err;      // standard error bytes; empty when merged
  std::string failure;  // why the tool could not be run, if so
};

// Runs `exe` with `args` in `workDir`, standard input empty. With `mergeStreams`
// both streams go to one file, in the order the tool wrote them.
ToolRun runTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                const std::vector<std::string>& args = {}, bool mergeStreams = false);

// Sets the environment variable `name` to `value` in this process, so that every tool run
// started after it inherits it (an empty value removes it).
void setToolEnvironment(const std::string& name, const std::string& value);

// What a child may use at most: its address space in bytes (0: no limit) and its run time
// in seconds (0: no limit); past the time it is killed (exitStatus -1).
struct ToolLimits {
  unsigned long long addressSpaceBytes = 0;
  unsigned int seconds = 0;
};

// Whether runTool can hold a child to ToolLimits here: POSIX outside the sanitizers (which
// reserve terabytes of address space of their own); `why` says why not.
bool canLimitTool(std::string& why);

// As runTool, the child held to `limits` (see canLimitTool).
ToolRun runToolWithin(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                      const std::vector<std::string>& args, const ToolLimits& limits);

// Runs `exe` with `args` in `workDir` on a terminal of its own (all three streams), with
// `environment` ("NAME=value" texts) as its whole environment; `out` gets what the terminal
// showed, its carriage returns removed. POSIX only: elsewhere `failure` says so.
ToolRun runToolOnTerminal(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                          const std::vector<std::string>& args, const std::vector<std::string>& environment);

// The tool running in the background, its two streams going to files that can be read
// while it runs. Whatever happens in the test, the destructor kills it if it still runs and
// removes those files.
class BackgroundTool {
 public:
  // Starts `exe` with `args` in `workDir`, standard input empty, held to `limits` where
  // canLimitTool says it can be; `failure()` says why not.
  BackgroundTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                 const std::vector<std::string>& args, const ToolLimits& limits = {});
  ~BackgroundTool();
  BackgroundTool(const BackgroundTool&) = delete;
  BackgroundTool& operator=(const BackgroundTool&) = delete;

  // Why the tool could not be started; empty when it runs (or ran).
  const std::string& failure() const { return failure_; }
  // What the tool wrote to each stream so far (a line may still be coming).
  std::string out() const;
  std::string err() const;
  // Asks the tool to stop as Ctrl+C does. POSIX: SIGINT. Elsewhere false, and nothing sent.
  bool interrupt();
  // Waits up to the time for the tool to end: its exit status (-1 when it ended abnormally),
  // or nothing while it still runs.
  std::optional<int> waitForExit(int timeoutMilliseconds);

 private:
  struct Child;  // the system's handles and the capture files
  std::string failure_;
  std::unique_ptr<Child> child_;
};

// Whether BackgroundTool::interrupt works on this system.
bool canInterruptBackgroundTool();

}  // namespace langexport::testing
