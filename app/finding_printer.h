#pragma once
// The one way `check` and `watch` print the check's findings on standard output: each
// finding's line in the chosen form (check/finding_format.h), red for an error and yellow
// for a warning when coloured; the watch's lines for what a save fixed; and the counts that
// close a report.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/seen_findings.h"
#include "check/coverage.h"
#include "check/finding.h"
#include "platform/language.h"

namespace langexport {

enum class FindingForm { Text, Json };

// errors and warnings are changed by countFinding only.
struct FindingPrinter {
  MessageLanguage language = MessageLanguage::English;
  FindingForm form = FindingForm::Text;
  bool colour = false;
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
};

// A printer for standard output, coloured where the colour rule says so; nothing counted.
FindingPrinter consoleFindingPrinter(MessageLanguage language, FindingForm form);

// Counts `finding` among the errors or the warnings.
void countFinding(FindingPrinter& printer, const Finding& finding);

// The finding's line in the printer's form, its line feed included.
std::string findingLine(const FindingPrinter& printer, const Finding& finding);

// Writes `line` (findingLine's) on standard output, coloured by the finding's severity.
void printFinding(const FindingPrinter& printer, const Finding& finding, std::string_view line);

// "fixed: LOCATION: CODE" for each place a finding of the check before is gone from, then how
// many more, when it had too many to keep; each line ends with its line feed, nothing when
// nothing was fixed.
std::string fixedLines(MessageLanguage language, const FixedFindings& fixed);

// Writes fixedLines on standard output, uncoloured.
void printFixed(const FindingPrinter& printer, const FixedFindings& fixed);

// A language group's coverage line in the printer's form, its line feed included.
std::string coverageLine(const FindingPrinter& printer, const GroupCoverage& coverage);

// Writes `line` (coverageLine's) on standard output, uncoloured: it is no finding.
void printCoverage(std::string_view line);

// Writes the line of the counts so far, in the printer's form.
void printCounts(const FindingPrinter& printer);

}  // namespace langexport
