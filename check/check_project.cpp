#include "check/check_project.h"

#include "check/check_pass.h"
#include "check/finding_format.h"

namespace langexport {

Finding& addFinding(CheckPass& pass, const FindingKind& kind, std::string message) {
  pass.findings.push_back(findingOf(kind, std::move(message)));
  return pass.findings.back();
}

void placeAtFile(Finding& finding, std::string_view file) { finding.file = std::string(file); }

void placeAtLine(Finding& finding, std::string_view file, std::size_t line) {
  finding.file = std::string(file);
  finding.line = static_cast<std::int64_t>(line);
}

void placeAtSheet(Finding& finding, std::string_view file, std::string_view sheet) {
  finding.file = std::string(file);
  finding.sheet = std::string(sheet);
  finding.hasSheet = true;
}

void placeAtCell(Finding& finding, std::string_view file, std::string_view sheet, std::int64_t row,
                 std::int64_t column) {
  placeAtSheet(finding, file, sheet);
  finding.row = row;
  finding.column = column;
}

std::int64_t excelRowAt(const Sheet& sheet, std::size_t position) {
  (void)sheet;
  return static_cast<std::int64_t>(position) + 1;
}

std::string cellLocation(std::string_view file, std::string_view sheet, std::int64_t row, std::int64_t column) {
  Finding where;
  placeAtCell(where, file, sheet, row, column);
  return formatLocation(where);
}

std::vector<Finding> checkProject(MessageLanguage language) {
  CheckPass pass;
  pass.language = language;
  if (!checkMappingWorkbook(pass)) return std::move(pass.findings);
  checkWorkbookList(pass);
  for (const std::string& name : pass.selectedWorkbooks) checkWorkbook(pass, name);
  checkAfterWorkbooks(pass);
  return std::move(pass.findings);
}

}  // namespace langexport
