/*
 * Findings are gathered into cases as they come, and junitDocument then writes the report in one
 * go, because the counts in the opening tags depend on all of them. It leaves the report
 * unchanged.
 */
#include "check/junit_form.h"

#include "check/finding_format.h"
#include "text/escape.h"

namespace langexport {
namespace {

std::string xml(std::string_view text) { return escaped(text, EscapeMode::XmlText); }

}  // namespace

void addJUnitFinding(JUnitReport& report, const Finding& finding) {
  // The place offered is the one a new case will take, so push_back must follow whenever the key
  // was added. Places, unlike pointers, stay right when `cases` grows.
  const auto [at, added] = report.caseOf.try_emplace({finding.file, finding.code}, report.cases.size());
  if (added) report.cases.push_back(JUnitReport::Case{finding.file, finding.code, 0, {}, {}});
  JUnitReport::Case& c = report.cases[at->second];
  if (finding.severity == Severity::Error) {
    ++c.errors;
    c.errorLines += formatFindingLine(finding);
  } else {
    // Any severity other than Error lands here and does not fail the case.
    c.warningLines += formatFindingLine(finding);
  }
}

void addJUnitChecked(JUnitReport& report, std::string_view file) { report.checked.emplace_back(file); }

std::string junitDocument(const JUnitReport& report) {
  std::int64_t failures = 0;
  // Counts failed cases, not errors: a case with three errors adds 1.
  for (const JUnitReport::Case& c : report.cases) failures += c.errors > 0 ? 1 : 0;
  // Two cases and three checked workbooks give tests="5", matching the testcase elements written
  // below.
  const std::string tests = std::to_string(report.cases.size() + report.checked.size());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<testsuites name=\"langexport check\" tests=\"" + tests + "\" failures=\"" + std::to_string(failures) +
         "\" errors=\"0\">\n";
  out += "<testsuite name=\"langexport check\" tests=\"" + tests + "\" failures=\"" + std::to_string(failures) +
         "\" errors=\"0\" skipped=\"0\">\n";
  for (const std::string& file : report.checked) {
    out += "<testcase classname=\"" + xml(file) + "\" name=\"checked\"/>\n";
  }
  for (const JUnitReport::Case& c : report.cases) {
    out += "<testcase classname=\"" + xml(c.file) + "\" name=\"" + xml(c.code) + "\">\n";
    if (c.errors > 0) {
      const std::string count = std::to_string(c.errors) + (c.errors == 1 ? " error" : " errors");
      out += "<failure type=\"" + xml(c.code) + "\" message=\"" + count + "\">" + xml(c.errorLines) + "</failure>\n";
    }
    // A case with both errors and warnings gets this after its failure element.
    if (!c.warningLines.empty()) out += "<system-out>" + xml(c.warningLines) + "</system-out>\n";
    out += "</testcase>\n";
  }
  out += "</testsuite>\n</testsuites>\n";
  return out;
}

}  // namespace langexport
