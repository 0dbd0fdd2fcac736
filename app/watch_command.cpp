#include "app/watch_command.h"

#include <string>

#include "app/finding_printer.h"
#include "app/run.h"
#include "app/seen_findings.h"
#include "app/watch_loop.h"
#include "check/check_project.h"
#include "platform/console.h"
#include "platform/freed_memory.h"
#include "platform/interrupt.h"

namespace langexport {
namespace {

// The check after an export: only what is new since the previous one, so that a save that
// breaks something says so at once, then where the previous one's findings are gone (what the
// save fixed), then the counts. Lines are written as the check finds them.
class NewFindings {
 public:
  explicit NewFindings(MessageLanguage language) : printer_(consoleFindingPrinter(language, FindingForm::Text)) {}

  void show(int loaders) {
    FindingPrinter printer = printer_;  // counts from nothing for each check
    checkProject(printer.language, [&](const Finding& finding) {
      countFinding(printer, finding);
      const std::string line = findingLine(printer, finding);
      if (seen_.isNew(finding, line)) printFinding(printer, finding, line);
    }, loaders);
    printFixed(printer, seen_.endCheck());
    printCounts(printer);
  }

 private:
  FindingPrinter printer_;
  SeenFindings seen_;  // of the previous check
};

}  // namespace

int runWatchCommand(const CommandLine& line, const Startup& startup) {
  if (const Status handler = installInterruptHandler(); !handler.ok()) {
    writeConsole(ConsoleStream::Err, "langexport watch: " + handler.error + "\n");
    return 1;
  }
  ChangeWatch watch;
  if (const Status started = startChangeWatch(projectWatchOptions(), watch); !started.ok()) {
    writeConsole(ConsoleStream::Err, "langexport watch: " + started.error + "\n");
    return 1;
  }
  NewFindings findings(line.language.value_or(startup.language));
  bool first = true;
  WatchHooks hooks = systemWatchHooks(watch, [&startup, &first](const std::function<bool()>& interruptRequested) {
    ExportOptions options;
    options.stopRequested = interruptRequested;
    options.sayProjectFolder = first;
    options.endEveryReport = true;
    options.noteChanges = true;
    ExportOutcome outcome = exportProject(startup, options);
    first = false;
    return RunSummary{outcome.tables, outcome.rows, outcome.problems, outcome.abandoned, std::move(outcome.changes)};
  });
  hooks.afterExport = [&findings, &startup] {
    findings.show(startup.loaders);
    // Idle until the next save: what the export and the check freed goes back to the system.
    giveBackFreedMemory();
  };
  hooks.language = line.language.value_or(startup.language);
  return runWatch(hooks);
}

}  // namespace langexport
