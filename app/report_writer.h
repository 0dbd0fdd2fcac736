#pragma once
// `check`'s report in the form asked for, written on standard output as findings come: text
// lines or JSON Lines (app/finding_printer.h), GitHub workflow commands, SARIF, GitLab Code
// Quality or JUnit XML (check/*_form.h), each closed by what its form ends with.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/finding_printer.h"
#include "check/junit_form.h"

namespace langexport {

// Changed by the functions below only. What is held until the end: a GitHub report's
// warnings (GitHub shows only the first annotations of a step, so errors go first) and a
// JUnit report's cases; a SARIF or Code Quality report holds nothing.
struct ReportWriter {
  ReportForm form = ReportForm::Text;
  FindingPrinter printer;      // the counts, and the lines of the text and JSON forms
  std::string pathPrefix;      // github, codequality: the project folder in the repository, "" or "a/b/"
  std::string heldWarnings;    // github
  bool anyWritten = false;     // sarif, codequality: a result was written, so the next needs a comma
  JUnitReport junit;
  std::string runProperties;   // sarif: members added to run.properties after the counts
  std::string coverage;        // sarif: the language groups' coverage values, comma-separated
};

// Starts the report (SARIF's and Code Quality's opening written at once). `baselined`: the
// findings a baseline leaves out will be counted (ReportWriter::printer.baselined).
ReportWriter startReport(ReportForm form, MessageLanguage language, std::string pathPrefix, bool baselined);

// Writes or holds one finding, counting it; `fingerprint` is check/fingerprint.h's.
void writeFinding(ReportWriter& writer, const Finding& finding, std::string_view fingerprint);

// Counts a finding that the baseline leaves out, instead of writing it.
void countBaselined(ReportWriter& writer);

// Facts of the whole run for SARIF's run.properties, beside the counts (such as the
// language coverage): `members` is JSON object members, `"name":value,...`. Other forms
// have no place for them and leave them out.
void addRunProperties(ReportWriter& writer, std::string_view members);

// A language group's coverage, where the form has a place for it: a line of its own in the
// text and JSON forms, written at once; a value of SARIF's run.properties "coverage" list.
// GitHub, Code Quality and JUnit leave it out (it is no finding).
void writeCoverage(ReportWriter& writer, const GroupCoverage& coverage);

// Notes a workbook the check read (the JUnit form's passing cases).
void noteWorkbookChecked(ReportWriter& writer, std::string_view file);

// Writes what is held and the form's end (with the counts where it has a place).
void finishReport(ReportWriter& writer);

// Whether the form shows where in an XML workbook a finding's cell stands.
bool formShowsLines(ReportForm form);

}  // namespace langexport
