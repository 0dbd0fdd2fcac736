#include "check/check_project.h"

#include "check/check_pass.h"
#include "workbook/file_format.h"
#include "check/finding_format.h"
#include "xml/reader.h"

namespace langexport {

Finding& addFinding(std::vector<Finding>& findings, const FindingKind& kind, std::string message) {
  findings.push_back(findingOf(kind, std::move(message)));
  return findings.back();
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

void reportDecodeFailure(CheckPass& pass, std::string_view file, std::string_view bytes, const DecodeFailure& failure,
                         const FindingKind& kind) {
  const FileFormat format = fileFormat(bytes);
  const bool zippedWorkbook = failure.inArchive && !failure.noWorkbook;
  if (format.kind != FileKind::LooksLikeXml && !zippedWorkbook) {
    placeAtFile(addFinding(pass, kNotSpreadsheet, notSpreadsheetMessage(pass.language, format)), file);
    return;
  }
  const std::string reason = failure.noElement ? "the file holds no XML element" : failure.reason;
  const std::int64_t line = failure.noElement ? 0 : xmlLineAt(bytes, failure.offset);
  std::string message = kind.code == kMappingWorkbookFailed.code
                            ? mappingWorkbookFailedMessage(pass.language, describeDecodeFailure(bytes, failure))
                        : zippedWorkbook ? xlsxDecodeFailedMessage(pass.language, describeDecodeFailure(bytes, failure))
                        : failure.cutShort ? decodeCutShortMessage(pass.language, line)
                                           : decodeFailedMessage(pass.language, reason, line);
  Finding& finding = addFinding(pass, kind, std::move(message));
  if (!failure.inSheet) {
    placeAtFile(finding, file);
  } else if (failure.rowNumber > 0) {
    placeAtCell(finding, file, failure.sheetName, failure.rowNumber, failure.column);
  } else {
    placeAtSheet(finding, file, failure.sheetName);
  }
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
  const std::vector<std::string> names(pass.selectedWorkbooks.begin(), pass.selectedWorkbooks.end());
  // Each workbook's worksheets are checked where it was loaded; only this thread changes the pass.
  std::vector<std::vector<SheetFindings>> sheetsOf(names.size());
  const CheckPass& mappingStage = pass;
  forEachLoadedWorkbook(
      names, pass.mappings,
      [&mappingStage, &sheetsOf](const LoadedWorkbook& loaded) {
        sheetsOf[loaded.index] = checkMappedSheets(mappingStage, loaded);
      },
      [&pass, &sheetsOf](const LoadedWorkbook& loaded) {
        checkWorkbook(pass, loaded, std::move(sheetsOf[loaded.index]));
        return true;
      });
  checkAfterWorkbooks(pass);
  return std::move(pass.findings);
}

}  // namespace langexport
