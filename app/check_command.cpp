#include "app/check_command.h"

#include "app/finding_printer.h"
#include "check/check_project.h"
#include "platform/environment.h"

namespace langexport {

ReportForm chosenReportForm(const CommandLine& line) {
  if (line.form) return *line.form;
  // Inside GitHub Actions the report goes where the workflow shows it, beside the lines.
  const std::optional<std::string> actions = environmentVariable("GITHUB_ACTIONS");
  return actions && *actions == "true" ? ReportForm::GitHub : ReportForm::Text;
}

int runCheck(const CommandLine& line, const Startup& startup) {
  const MessageLanguage language = line.language.value_or(startup.language);
  const ReportForm form = chosenReportForm(line);
  FindingPrinter printer = consoleFindingPrinter(language, form == ReportForm::Json ? FindingForm::Json : FindingForm::Text);
  // Each finding is printed as it is found: the check keeps none.
  checkProject(language, [&printer](const Finding& finding) {
    countFinding(printer, finding);
    printFinding(printer, finding, findingLine(printer, finding));
  });
  printCounts(printer);
  return printer.errors > 0 ? 1 : 0;
}

}  // namespace langexport
