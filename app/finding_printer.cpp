/*
 * Builds the lines for findings, fixed places, coverage and counts, and writes them to standard
 * output. Making a finding's line and writing it are separate steps: findingLine's result is
 * passed on to printFinding. Neither of them counts, so countFinding must run once for each
 * finding before printCounts, or the totals miss it. The printer's form picks JSON or text for
 * findings, coverage and counts, while fixedLines has text only.
 */
#include "app/finding_printer.h"

#include "app/colour_rule.h"
#include "check/coverage_format.h"
#include "check/finding_format.h"
#include "platform/console.h"

namespace langexport {

FindingPrinter consoleFindingPrinter(MessageLanguage language, FindingForm form) {
  FindingPrinter printer;
  printer.language = language;
  printer.form = form;
  // Asked once here, so a printer keeps the same choice for its whole life.
  printer.colour = colourWantedOn(ConsoleStream::Out);
  return printer;
}

void countFinding(FindingPrinter& printer, const Finding& finding) {
  // The conditional gives the counter itself, not a copy, so the increment lands in the printer.
  // Whatever is not an error counts as a warning.
  ++(finding.severity == Severity::Error ? printer.errors : printer.warnings);
}

std::string findingLine(const FindingPrinter& printer, const Finding& finding) {
  return printer.form == FindingForm::Json ? formatFindingJson(finding) : formatFindingLine(finding);
}

void printFinding(const FindingPrinter& printer, const Finding& finding, std::string_view line) {
  if (printer.colour) {
    const bool isError = finding.severity == Severity::Error;
    writeConsoleColoured(ConsoleStream::Out, isError ? ConsoleColour::Red : ConsoleColour::Yellow, line);
  } else {
    writeConsole(ConsoleStream::Out, line);
  }
}

std::string fixedLines(MessageLanguage language, const FixedFindings& fixed) {
  const bool english = language == MessageLanguage::English;
  const char* label = english ? "fixed: " : "已修正：";
  std::string out;
  // Locations come escaped from formatLocation; codes are plain.
  for (const FixedFindings::Place& place : fixed.places) out += label + place.location + ": " + place.code + "\n";
  // With two places kept and more at 1, the text is two location lines and then "fixed: 1 more
  // finding".
  if (fixed.more > 0) {
    const std::string count = std::to_string(fixed.more);
    // The Chinese branch wraps its literal in std::string because label is a plain pointer, and
    // two of those can't be added.
    out += english ? label + count + (fixed.more == 1 ? " more finding\n" : " more findings\n")
                   : label + std::string("另外 ") + count + " 个问题\n";
  }
  return out;
}

void printFixed(const FindingPrinter& printer, const FixedFindings& fixed) {
  const std::string lines = fixedLines(printer.language, fixed);
  if (!lines.empty()) writeConsole(ConsoleStream::Out, lines);
}

std::string coverageLine(const FindingPrinter& printer, const GroupCoverage& coverage) {
  return printer.form == FindingForm::Json ? formatCoverageJson(coverage) : formatCoverageLine(coverage);
}

void printCoverage(std::string_view line) { writeConsole(ConsoleStream::Out, line); }

void printCounts(const FindingPrinter& printer) {
  writeConsole(ConsoleStream::Out, printer.form == FindingForm::Json
                                       ? formatSummaryJson(printer.errors, printer.warnings)
                                       : formatSummaryLine(printer.language, printer.errors, printer.warnings));
}

}  // namespace langexport
