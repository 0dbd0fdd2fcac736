#include "app/check_command.h"

#include "app/finding_printer.h"
#include "check/check_project.h"
#include "platform/console.h"
#include "project/out_of_memory.h"

namespace langexport {

int runCheck(const CommandLine& line, const Startup& startup) {
  const MessageLanguage language = line.language.value_or(startup.language);
  FindingPrinter printer = consoleFindingPrinter(language, line.json ? FindingForm::Json : FindingForm::Text);
  // Each finding is printed as it is found: the check keeps none.
  const bool fitted = runsWithinMemory([&] {
    checkProject(
        language,
        [&printer](const Finding& finding) {
          countFinding(printer, finding);
          printFinding(printer, finding, findingLine(printer, finding));
        },
        [&printer](const GroupCoverage& coverage) { printCoverage(coverageLine(printer, coverage)); },
        startup.loaders);
  });
  if (!fitted) {
    writeConsole(ConsoleStream::Out, notEnoughMemoryLine("checking the project"));
    return 1;
  }
  printCounts(printer);
  return printer.errors > 0 ? 1 : 0;
}

}  // namespace langexport
