// Entry point: reads the command line and runs the command it names.
#include <string_view>
#include <vector>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/diff_command.h"
#include "app/help_text.h"
#include "app/key_press.h"
#include "app/run.h"
#include "app/startup.h"
#include "app/version.h"
#include "app/watch_command.h"
#include "platform/console.h"
#include "platform/freed_memory.h"
#include "platform/interrupt.h"
#include "platform/language.h"
#include "project/out_of_memory.h"

namespace langexport {
namespace {

int exportCommand(const CommandLine&, const Startup& startup) { return runExport(startup); }

int helpCommand(const CommandLine& line, const Startup&) {
  writeConsole(ConsoleStream::Out, helpText(line.language.value_or(systemMessageLanguage())));
  return 0;
}

int versionCommand(const CommandLine&, const Startup&) {
  writeConsole(ConsoleStream::Out, versionText() + "\n");
  return 0;
}

struct Command {
  CommandName name;
  bool inProject;  // works in the project folder, found from wherever it was started
  int (*run)(const CommandLine& line, const Startup& startup);
};

constexpr Command kCommands[] = {
    {CommandName::Export, true, exportCommand},
    {CommandName::Check, true, runCheck},
    {CommandName::Diff, true, runDiff},
    {CommandName::Watch, true, runWatchCommand},
    {CommandName::Help, false, helpCommand},
    {CommandName::Version, false, versionCommand},
};

int runCommandLine(const std::vector<std::string_view>& args) {
  // A reader that goes away (`langexport | head`) stops only the printing, never the tables.
  keepRunningWhenOutputCloses();
  const CommandLine line = parseCommandLine(args);
  if (!line.error.empty()) {
    // Nothing is read or written after a command line that is not understood.
    writeConsole(ConsoleStream::Err, line.error + "\n");
    return 2;
  }
  for (const Command& command : kCommands) {
    if (command.name != line.command) continue;
    const Startup startup = command.inProject ? enterProjectFolder() : Startup{};
    const int status = command.run(line, startup);
    // Started by double-click, the window would close before anyone read it.
    if (command.inProject) waitForKeyPressIfWindowCloses(line.language.value_or(startup.language));
    return status;
  }
  writeConsole(ConsoleStream::Err, "langexport: this command is not available in this build\n");
  return 2;
}

}  // namespace
}  // namespace langexport

int main(int argc, char** argv) {
  langexport::shareOneHeap();
  std::vector<std::string_view> args;
  int status = 1;
  // Each command reports running out of memory where it can still say what it was doing;
  // this is the edge for the rest (the command line, the start).
  const bool fitted = langexport::runsWithinMemory([&] {
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
    status = langexport::runCommandLine(args);
  });
  if (!fitted) langexport::writeConsole(langexport::ConsoleStream::Out, langexport::notEnoughMemoryLine("starting"));
  return status;
}
