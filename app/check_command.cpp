#include "app/check_command.h"

#include "app/report_root.h"
#include "app/report_writer.h"
#include "check/check_project.h"
#include "check/fingerprint.h"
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
  const bool inRepository = form == ReportForm::GitHub || form == ReportForm::CodeQuality;
  const std::string folder = startup.projectFound ? startup.projectFolder : startup.startFolder;
  ReportWriter writer =
      startReport(form, language, inRepository ? projectPathInRepositoryOnDisk(folder) : std::string(), false);
  // Fingerprints only where a form carries them: they count repeats, which takes memory.
  const bool fingerprinted = form == ReportForm::Sarif || form == ReportForm::CodeQuality;
  FingerprintCounter counter;
  CheckOptions options;
  options.cellLines = formShowsLines(form);
  options.workbookChecked = [&writer](std::string_view file) { noteWorkbookChecked(writer, file); };
  // Each finding is written as it is found: the check keeps none.
  checkProject(
      language,
      [&](const Finding& finding) {
        writeFinding(writer, finding, fingerprinted ? nextFingerprint(counter, finding) : std::string());
      },
      std::move(options));
  finishReport(writer);
  return writer.printer.errors > 0 ? 1 : 0;
}

}  // namespace langexport
