#include "check/check_project.h"

#include "check/check_pass.h"
#include "workbook/file_format.h"
#include "check/finding_format.h"
#include "xml/reader.h"

namespace langexport {

Finding findingAtFile(const FindingKind& kind, std::string message, std::string_view file) {
  Finding finding = findingOf(kind, std::move(message));
  finding.file = std::string(file);
  return finding;
}

Finding findingAtLine(const FindingKind& kind, std::string message, std::string_view file, std::size_t line) {
  Finding finding = findingAtFile(kind, std::move(message), file);
  finding.line = static_cast<std::int64_t>(line);
  return finding;
}

Finding findingAtSheet(const FindingKind& kind, std::string message, std::string_view file, std::string_view sheet) {
  Finding finding = findingAtFile(kind, std::move(message), file);
  finding.sheet = std::string(sheet);
  finding.hasSheet = true;
  return finding;
}

Finding findingAtCell(const FindingKind& kind, std::string message, std::string_view file, std::string_view sheet,
                      std::int64_t row, std::int64_t column) {
  Finding finding = findingAtSheet(kind, std::move(message), file, sheet);
  finding.row = row;
  finding.column = column;
  return finding;
}

void reportDecodeFailure(CheckPass& pass, std::string_view file, std::string_view bytes, const DecodeFailure& failure,
                         const FindingKind& kind) {
  const FileFormat format = fileFormat(bytes);
  const bool zippedWorkbook = failure.inArchive && !failure.noWorkbook;
  if (format.kind != FileKind::LooksLikeXml && !zippedWorkbook) {
    report(pass, findingAtFile(kNotSpreadsheet, notSpreadsheetMessage(pass.language, format), file));
    return;
  }
  const std::string reason = failure.noElement ? "the file holds no XML element" : failure.reason;
  const std::int64_t line = failure.noElement ? 0 : xmlLineAt(bytes, failure.offset);
  std::string message = kind.code == kMappingWorkbookFailed.code
                            ? mappingWorkbookFailedMessage(pass.language, describeDecodeFailure(bytes, failure))
                        : zippedWorkbook ? xlsxDecodeFailedMessage(pass.language, describeDecodeFailure(bytes, failure))
                        : failure.cutShort ? decodeCutShortMessage(pass.language, line)
                                           : decodeFailedMessage(pass.language, reason, line);
  if (!failure.inSheet) {
    report(pass, findingAtFile(kind, std::move(message), file));
  } else if (failure.rowNumber > 0) {
    report(pass, findingAtCell(kind, std::move(message), file, failure.sheetName, failure.rowNumber, failure.column));
  } else {
    report(pass, findingAtSheet(kind, std::move(message), file, failure.sheetName));
  }
}

std::string cellLocation(std::string_view file, std::string_view sheet, std::int64_t row, std::int64_t column) {
  Finding where;
  where.file = std::string(file);
  where.sheet = std::string(sheet);
  where.hasSheet = true;
  where.row = row;
  where.column = column;
  return formatLocation(where);
}

void checkProject(MessageLanguage language, const FindingSink& sink, int loaders) {
  CheckPass pass;
  startCheckPass(pass, language, sink);
  if (!checkMappingWorkbook(pass)) return;
  checkWorkbookList(pass);
  const std::vector<std::string> names(pass.selectedWorkbooks.begin(), pass.selectedWorkbooks.end());
  // Each workbook's worksheets are checked where it was loaded; only this thread changes the pass.
  std::vector<std::vector<SheetFindings>> sheetsOf(names.size());
  const CheckPass& mappingStage = pass;
  PipelineShape shape = pipelineShapeFor(loaders);
  shape.decoding.keepLooks = true;  // what Excel shows beside the texts: formats, hidden rows, merges
  forEachLoadedWorkbook(
      names, pass.mappings,
      [&mappingStage, &sheetsOf](const LoadedWorkbook& loaded) {
        sheetsOf[loaded.index] = checkMappedSheets(mappingStage, loaded);
      },
      [&pass, &sheetsOf](const LoadedWorkbook& loaded) {
        checkWorkbook(pass, loaded, std::move(sheetsOf[loaded.index]));
        return true;
      },
      shape);
  checkAfterWorkbooks(pass);
}

}  // namespace langexport
