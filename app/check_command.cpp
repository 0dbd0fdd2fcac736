#include "app/check_command.h"

#include "check/check_project.h"
#include "check/finding_format.h"
#include "platform/console.h"

namespace langexport {

int runCheck(const CommandLine& line) {
  const MessageLanguage language = line.language.value_or(MessageLanguage::English);
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
  for (const Finding& finding : checkProject(language)) {
    ++(finding.severity == Severity::Error ? errors : warnings);
    writeConsole(ConsoleStream::Out, line.json ? formatFindingJson(finding) : formatFindingLine(finding));
  }
  writeConsole(ConsoleStream::Out, line.json ? formatSummaryJson(errors, warnings) : formatSummaryLine(errors, warnings));
  return errors > 0 ? 1 : 0;
}

}  // namespace langexport
