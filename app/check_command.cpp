#include "app/check_command.h"

#include "app/colour_rule.h"
#include "check/check_project.h"
#include "check/finding_format.h"
#include "platform/console.h"

namespace langexport {

int runCheck(const CommandLine& line, const Startup& startup) {
  const MessageLanguage language = line.language.value_or(startup.language);
  const bool colour = colourWantedOn(ConsoleStream::Out);
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
  // Each finding is printed as it is found: the check keeps none.
  checkProject(language, [&](const Finding& finding) {
    const bool isError = finding.severity == Severity::Error;
    ++(isError ? errors : warnings);
    const std::string text = line.json ? formatFindingJson(finding) : formatFindingLine(finding);
    if (colour) {
      writeConsoleColoured(ConsoleStream::Out, isError ? ConsoleColour::Red : ConsoleColour::Yellow, text);
    } else {
      writeConsole(ConsoleStream::Out, text);
    }
  });
  writeConsole(ConsoleStream::Out,
               line.json ? formatSummaryJson(errors, warnings) : formatSummaryLine(language, errors, warnings));
  return errors > 0 ? 1 : 0;
}

}  // namespace langexport
