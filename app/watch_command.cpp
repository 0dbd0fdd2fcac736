#include "app/watch_command.h"

#include <map>
#include <string>
#include <vector>

#include "app/finding_printer.h"
#include "app/run.h"
#include "app/seen_findings.h"
#include "app/watch_loop.h"
#include "check/check_project.h"
#include "platform/console.h"
#include "platform/freed_memory.h"
#include "platform/interrupt.h"
#include "project/out_of_memory.h"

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
    std::vector<std::string> coverage;
    CheckOptions checkOptions;
    checkOptions.loaders = loaders;
    const bool fitted = runsWithinMemory([&] {
      checkProject(
          printer.language,
          [&](const Finding& finding) {
            countFinding(printer, finding);
            const std::string line = findingLine(printer, finding);
            if (seen_.isNew(finding, line)) printFinding(printer, finding, line);
          },
          [&](const GroupCoverage& group) {
            // A group's line only when its coverage changed since the check before.
            const std::string line = coverageLine(printer, group);
            std::string& last = coverage_[coverageKey(group)];
            if (last != line) coverage.push_back(line);
            last = line;
          },
          checkOptions);
    });
    if (!fitted) {
      // A check cut short is no check to compare the next with: that one shows all it finds.
      seen_ = SeenFindings{};
      coverage_.clear();
      writeConsole(ConsoleStream::Out, notEnoughMemoryLine("checking the project"));
      return;
    }
    printFixed(printer, seen_.endCheck());
    for (const std::string& line : coverage) printCoverage(line);
    printCounts(printer);
  }

 private:
  static std::string coverageKey(const GroupCoverage& group) {
    std::string key = group.file + '\n' + group.sheet;
    for (const std::string& table : group.tables) key += '\n' + table;
    return key;
  }

  FindingPrinter printer_;
  SeenFindings seen_;  // of the previous check
  std::map<std::string, std::string> coverage_;  // each language group's last coverage line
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
