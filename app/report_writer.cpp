/*
 * Turns a stream of findings into one report, with the form chosen at the start deciding what is
 * written at once and what waits. startReport comes first and writes any opening, the calls in
 * between write, count or collect in the shared ReportWriter, and finishReport comes once at the
 * end to write what was collected and close the form. Separators depend on what was written
 * before, so the calls must stay in that order.
 */
#include "app/report_writer.h"

#include "check/coverage_format.h"

#include "app/version.h"
#include "check/code_quality_form.h"
#include "check/finding_format.h"
#include "check/github_form.h"
#include "check/sarif_form.h"
#include "platform/console.h"

namespace langexport {
namespace {

void write(std::string_view text) { writeConsole(ConsoleStream::Out, text); }

std::string countsText(const FindingPrinter& printer) {
  std::string counts = formatSummaryLine(printer.language, printer.errors, printer.warnings, printer.baselined);
  counts.pop_back();  // its line feed
  return counts;
}

}  // namespace

bool formShowsLines(ReportForm form) {
  return form == ReportForm::GitHub || form == ReportForm::Sarif || form == ReportForm::CodeQuality;
}

ReportWriter startReport(ReportForm form, MessageLanguage language, std::string pathPrefix, bool baselined) {
  ReportWriter writer;
  writer.form = form;
  writer.pathPrefix = std::move(pathPrefix);
  const bool lines = form == ReportForm::Text || form == ReportForm::Json;
  // CI forms are read by programs: no colour.
  if (lines) {
    writer.printer = consoleFindingPrinter(language, form == ReportForm::Json ? FindingForm::Json : FindingForm::Text);
  } else {
    writer.printer.language = language;
  }
  // finishReport adds the SARIF "baselined" member for any count from 0 up, so starting at 0 makes
  // it appear even when the baseline leaves nothing out.
  if (baselined) writer.printer.baselined = 0;
  if (form == ReportForm::Sarif) {
    std::string version = versionText();
    // The prefix is 11 characters with its space, so "langexport 1.2" becomes "1.2"; other text
    // stays whole.
    if (version.starts_with("langexport ")) version.erase(0, 11);
    write(sarifStart(language, version));
  }
  if (form == ReportForm::CodeQuality) write("[\n");
  return writer;
}

void writeFinding(ReportWriter& writer, const Finding& finding, std::string_view fingerprint) {
  // Counting comes before the switch so that each form's findings reach the totals, including
  // those only held for later.
  countFinding(writer.printer, finding);
  switch (writer.form) {
    case ReportForm::Text:
    case ReportForm::Json:
      printFinding(writer.printer, finding, findingLine(writer.printer, finding));
      return;
    case ReportForm::GitHub: {
      const std::string command = githubCommand(finding, writer.pathPrefix + finding.file);
      if (finding.severity == Severity::Error) {
        write(command);
      } else {
        writer.heldWarnings += command;
      }
      return;
    }
    case ReportForm::Sarif:
      // The comma goes before a result, not after it, because it isn't known here whether another
      // follows. The first result gets none, and anyWritten must be set only after this test.
      write((writer.anyWritten ? ",\n" : "") + sarifResult(finding, fingerprint));
      writer.anyWritten = true;
      return;
    case ReportForm::CodeQuality:
      write((writer.anyWritten ? ",\n" : "") + codeQualityIssue(finding, fingerprint, writer.pathPrefix + finding.file));
      writer.anyWritten = true;
      return;
    case ReportForm::JUnit:
      addJUnitFinding(writer.junit, finding);
      return;
  }
}

void countBaselined(ReportWriter& writer) { ++writer.printer.baselined; }

void addRunProperties(ReportWriter& writer, std::string_view members) {
  // Empty members must add nothing, or the comma below would leave a gap in the JSON object.
  if (writer.form != ReportForm::Sarif || members.empty()) return;
  // The leading comma is always right because finishReport puts these members after the error and
  // warning counts: "a":1 is stored as ,"a":1.
  writer.runProperties += ',';
  writer.runProperties += members;
}

void writeCoverage(ReportWriter& writer, const GroupCoverage& coverage) {
  switch (writer.form) {
    case ReportForm::Text:
    case ReportForm::Json:
      printCoverage(coverageLine(writer.printer, coverage));
      return;
    case ReportForm::Sarif:
      // Values are joined without a leading comma, since finishReport wraps them in an array of
      // their own. They wait until then because run.properties is written with the end of the
      // report.
      if (!writer.coverage.empty()) writer.coverage += ',';
      writer.coverage += coverageJson(coverage);
      return;
    case ReportForm::GitHub:
    case ReportForm::CodeQuality:
    case ReportForm::JUnit:
      return;
  }
}

void noteWorkbookChecked(ReportWriter& writer, std::string_view file) {
  if (writer.form == ReportForm::JUnit) addJUnitChecked(writer.junit, file);
}

void finishReport(ReportWriter& writer) {
  const FindingPrinter& printer = writer.printer;
  switch (writer.form) {
    case ReportForm::Text:
    case ReportForm::Json:
      printCounts(printer);
      return;
    case ReportForm::GitHub:
      write(writer.heldWarnings);
      write(githubNotice(printer.language, countsText(printer)));
      return;
    case ReportForm::Sarif: {
      std::string properties = "\"errors\":" + std::to_string(printer.errors) +
                               ",\"warnings\":" + std::to_string(printer.warnings);
      if (printer.baselined >= 0) properties += ",\"baselined\":" + std::to_string(printer.baselined);
      // Appended without a separator, as the text already begins with a comma or is empty.
      properties += writer.runProperties;  // addRunProperties'
      if (!writer.coverage.empty()) properties += ",\"coverage\":[" + writer.coverage + "]";
      write(sarifEnd(properties));
      return;
    }
    case ReportForm::CodeQuality:
      // The last issue was written without a line end, so one comes before the bracket. With no
      // issues the opening "[\n" already ended its line, and the output is still a valid empty
      // array.
      write(writer.anyWritten ? "\n]\n" : "]\n");
      return;
    case ReportForm::JUnit:
      write(junitDocument(writer.junit));
      return;
  }
}

}  // namespace langexport
