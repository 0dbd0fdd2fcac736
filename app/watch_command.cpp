#include "app/watch_command.h"

#include <string>

#include "app/colour_rule.h"
#include "app/fixed_lines.h"
#include "app/run.h"
#include "app/seen_findings.h"
#include "app/watch_loop.h"
#include "check/check_project.h"
#include "check/finding_format.h"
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
  NewFindings(MessageLanguage language, bool colour) : language_(language), colour_(colour) {}

  void show() {
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    checkProject(language_, [&](const Finding& finding) {
      const bool isError = finding.severity == Severity::Error;
      ++(isError ? errors : warnings);
      const std::string line = formatFindingLine(finding);
      if (!seen_.isNew(finding, line)) return;
      if (colour_) {
        writeConsoleColoured(ConsoleStream::Out, isError ? ConsoleColour::Red : ConsoleColour::Yellow, line);
      } else {
        writeConsole(ConsoleStream::Out, line);
      }
    });
    const std::string fixed = fixedLines(language_, seen_.endCheck());
    if (!fixed.empty()) writeConsole(ConsoleStream::Out, fixed);
    writeConsole(ConsoleStream::Out, formatSummaryLine(language_, errors, warnings));
  }

 private:
  MessageLanguage language_;
  bool colour_;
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
  NewFindings findings(line.language.value_or(startup.language), colourWantedOn(ConsoleStream::Out));
  bool first = true;
  WatchHooks hooks = systemWatchHooks(watch, [&startup, &first](const std::function<bool()>& interruptRequested) {
    ExportOptions options;
    options.stopRequested = interruptRequested;
    options.sayProjectFolder = first;
    options.endEveryReport = true;
    const ExportOutcome outcome = exportProject(startup, options);
    first = false;
    return RunSummary{outcome.tables, outcome.rows, outcome.problems, outcome.abandoned};
  });
  hooks.afterExport = [&findings] {
    findings.show();
    // Idle until the next save: what the export and the check freed goes back to the system.
    giveBackFreedMemory();
  };
  hooks.language = line.language.value_or(startup.language);
  return runWatch(hooks);
}

}  // namespace langexport
