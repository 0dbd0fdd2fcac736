#pragma once
// Runs the built tool as a child process, the one part of the tests that differs
// between systems.
#include <filesystem>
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

// Runs `exe` with `args` in `workDir` on a terminal of its own (all three streams), with
// `environment` ("NAME=value" texts) as its whole environment; `out` gets what the terminal
// showed, its carriage returns removed. POSIX only: elsewhere `failure` says so.
ToolRun runToolOnTerminal(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                          const std::vector<std::string>& args, const std::vector<std::string>& environment);

}  // namespace langexport::testing
