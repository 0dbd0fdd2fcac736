#include "app/check_command.h"

#include <vector>

#include "app/baseline.h"
#include "app/project_folder.h"
#include "app/report_root.h"
#include "app/report_writer.h"
#include "check/check_project.h"
#include "check/fingerprint.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "project/out_of_memory.h"

namespace langexport {
namespace {

// A file named on the command line, from where the tool was started (it works in the
// project folder by now).
std::string fromStartFolder(const Startup& startup, const std::string& path) {
  const bool absolute = path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
  return absolute || startup.startFolder.empty() ? path : childPath(startup.startFolder, path);
}

void sayBaselineProblem(const std::string& file, std::int64_t line, const std::string& what) {
  writeConsole(ConsoleStream::Err, "langexport: " + file + ":" + std::to_string(line) + ": " + what + "\n");
}

}  // namespace

ReportForm chosenReportForm(const CommandLine& line) {
  if (line.form) return *line.form;
  // Inside GitHub Actions the report goes where the workflow shows it, beside the lines.
  const std::optional<std::string> actions = environmentVariable("GITHUB_ACTIONS");
  return actions && *actions == "true" ? ReportForm::GitHub : ReportForm::Text;
}

int runCheck(const CommandLine& line, const Startup& startup) {
  const MessageLanguage language = line.language.value_or(startup.language);
  const ReportForm form = chosenReportForm(line);
  // A baseline that can't be used stops the check before anything is read or written.
  Baseline baseline;
  if (line.baseline) {
    BaselineRead read = readBaselineFile(fromStartFolder(startup, *line.baseline));
    if (read.badLine > 0) {
      sayBaselineProblem(*line.baseline, read.badLine, read.error);
      return 2;
    }
    baseline = std::move(read.baseline);
  }
  const bool inRepository = form == ReportForm::GitHub || form == ReportForm::CodeQuality;
  const std::string folder = startup.projectFound ? startup.projectFolder : startup.startFolder;
  ReportWriter writer = startReport(form, language, inRepository ? projectPathInRepositoryOnDisk(folder) : std::string(),
                                    line.baseline.has_value());
  // Fingerprints only where they are used: they count repeats, which takes memory.
  const bool fingerprinted = form == ReportForm::Sarif || form == ReportForm::CodeQuality || line.baseline ||
                             line.writeBaseline;
  FingerprintCounter counter;
  std::vector<std::string> allPrints;  // for the new baseline: every finding's, the known ones too
  CheckOptions options;
  options.cellLines = formShowsLines(form);
  options.loaders = startup.loaders;
  options.workbookChecked = [&writer](std::string_view file) { noteWorkbookChecked(writer, file); };
  // Each finding is written as it is found: the check keeps none.
  const bool fitted = runsWithinMemory([&] {
    checkProject(
        language,
        [&](const Finding& finding) {
          const std::string print = fingerprinted ? nextFingerprint(counter, finding) : std::string();
          if (line.writeBaseline) allPrints.push_back(print);
          if (line.baseline && inBaseline(baseline, print)) {
            countBaselined(writer);
            return;
          }
          writeFinding(writer, finding, print);
        },
        [&writer](const GroupCoverage& coverage) { writeCoverage(writer, coverage); }, std::move(options));
  });
  if (!fitted) {
    writeConsole(ConsoleStream::Out, notEnoughMemoryLine("checking the project"));
    return 1;
  }
  finishReport(writer);
  if (line.writeBaseline) {
    const Status written = writeWholeFile(fromStartFolder(startup, *line.writeBaseline), baselineText(allPrints));
    if (!written.ok()) {
      writeConsole(ConsoleStream::Err, "langexport: " + written.error + "\n");
      return 2;
    }
  }
  return writer.printer.errors > 0 ? 1 : 0;
}

}  // namespace langexport
