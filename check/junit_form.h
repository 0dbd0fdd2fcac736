#pragma once
// The check's report as JUnit XML, the test report CI servers show: one test case for each
// finding kind and workbook that has findings of it (failed when one is an error, the
// warnings in its system-out), and one passing case for each workbook checked, so that a
// check without findings is a passing report. The cases are gathered (their findings'
// lines kept) and written at the end.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding.h"

namespace langexport {

struct JUnitReport {
  struct Case {
    std::string file;
    std::string code;
    std::int64_t errors = 0;
    std::string errorLines;    // each error's text line
    std::string warningLines;  // each warning's text line
  };
  std::vector<Case> cases;  // in the order their first finding came
  std::map<std::pair<std::string, std::string>, std::size_t> caseOf;  // (file, code) -> place in cases
  std::vector<std::string> checked;  // the workbooks checked, in the order checked
};

// Adds the finding to its case (its text line, check/finding_format.h).
void addJUnitFinding(JUnitReport& report, const Finding& finding);
// Notes a workbook that was checked.
void addJUnitChecked(JUnitReport& report, std::string_view file);
// The whole document, its last line feed included.
std::string junitDocument(const JUnitReport& report);

}  // namespace langexport
