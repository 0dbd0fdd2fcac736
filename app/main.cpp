// Entry point: reads the command line and runs the command it names.
#include <string_view>
#include <vector>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/run.h"
#include "platform/console.h"

namespace langexport {
namespace {

int exportCommand(const CommandLine&) { return runExport(); }

struct Command {
  CommandName name;
  int (*run)(const CommandLine& line);
};

constexpr Command kCommands[] = {
    {CommandName::Export, exportCommand},
    {CommandName::Check, runCheck},
};

int runCommandLine(const std::vector<std::string_view>& args) {
  const CommandLine line = parseCommandLine(args);
  if (!line.error.empty()) {
    // Nothing is read or written after a command line that is not understood.
    writeConsole(ConsoleStream::Err, line.error + "\n");
    return 2;
  }
  for (const Command& command : kCommands) {
    if (command.name == line.command) return command.run(line);
  }
  return 2;
}

}  // namespace
}  // namespace langexport

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  return langexport::runCommandLine(args);
}
