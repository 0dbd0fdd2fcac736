/*
 * Runs a whole check and builds the placed findings that its stages report. checkProject takes one
 * CheckPass through the mapping workbook, the list, the selected workbooks and the closing stage,
 * then hands out the coverage. Worksheets are examined in the pipeline's first callback, and their
 * results wait in a slot for each workbook until the second callback reports them. The functions
 * that place a finding build on one another, from file to sheet to cell, and reportDecodeFailure
 * chooses among them by how far decoding got.
 */
#include "check/check_project.h"

#include "check/check_pass.h"
#include "check/finding_format.h"
#include "check/reason_text.h"
#include "project/decode_report.h"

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

namespace {

// The check's words for a failed decoding, on the one decision of what the file is. The
// mapping workbook's failure says besides that nothing is exported.
std::string decodeFailureMessage(MessageLanguage language, std::string_view bytes, const DecodeFailure& failure,
                                 const DecodeFailureFacts& facts, bool mappingWorkbook) {
  const auto ofMapping = [&](const std::string& reason) { return mappingWorkbookFailedMessage(language, reason); };
  // For the mapping workbook, the cases that `break` meet at the last return, which wraps the
  // decoder's text in the words for a failed mapping workbook. So a mapping workbook cut short
  // gets that wording, and a selected one gets decodeCutShortMessage.
  switch (facts.trouble) {
    case DecodeTrouble::OtherFormat:
      return notSpreadsheetMessage(language, facts.format);
    case DecodeTrouble::Empty:
      return mappingWorkbook ? ofMapping(reasonText(language, kEmptyFileReason)) : emptyWorkbookMessage(language);
    case DecodeTrouble::InArchive:
      if (mappingWorkbook) break;
      // The last argument is true when a line of an archive part or a row of a sheet is known; a
      // sheet with rowNumber 0 and partLine 0 leaves it false.
      return xlsxDecodeFailedMessage(language, decodeFailureText(language, bytes, failure),
                                     failure.partLine > 0 || (failure.inSheet && failure.rowNumber > 0));
    case DecodeTrouble::CutShort:
      if (mappingWorkbook) break;
      return decodeCutShortMessage(language, facts.line);
    case DecodeTrouble::InXml:
      if (mappingWorkbook) break;
      return decodeFailedMessage(language, failure.noElement ? kNoElementReason : failure.reason, facts.line);
  }
  return ofMapping(decodeFailureText(language, bytes, failure));
}

}  // namespace

Finding&& keyed(Finding&& finding, std::string_view table, std::string_view key) {
  finding.table = table;
  finding.key = key;
  finding.hasKey = true;
  return std::move(finding);
}

Finding&& named(Finding&& finding, std::vector<std::string> names) {
  finding.names = std::move(names);
  return std::move(finding);
}

std::vector<std::string> mappingRowTexts(const SheetMapping& mapping, std::string_view sheet) {
  return {std::string(sheet), mapping.keyHeader, mapping.valueHeader, mapping.table};
}

void reportDecodeFailure(CheckPass& pass, std::string_view file, std::string_view bytes, const DecodeFailure& failure,
                         const FindingKind& kind) {
  const DecodeFailureFacts facts = decodeFailureFacts(bytes, failure);
  // The mapping workbook is recognised by the code of `kind` alone, so the caller's choice of kind
  // also decides the wording.
  std::string message =
      decodeFailureMessage(pass.language, bytes, failure, facts, kind.code == kMappingWorkbookFailed.code);
  if (facts.trouble == DecodeTrouble::OtherFormat) {
    report(pass, findingAtFile(kNotSpreadsheet, std::move(message), file));
    return;
  }
  // A file being saved or cut short has no cell to correct: it is told at the file.
  const bool wholeFile = facts.trouble == DecodeTrouble::Empty || facts.trouble == DecodeTrouble::CutShort;
  // Takes the narrowest place known. A failure in a sheet at row 7 goes to the cell, the same with
  // row 0 to the sheet, and one outside any sheet to the file. wholeFile overrides a row that was
  // reached.
  Finding finding = !failure.inSheet || wholeFile ? findingAtFile(kind, std::move(message), file)
                    : failure.rowNumber > 0
                        ? findingAtCell(kind, std::move(message), file, failure.sheetName, failure.rowNumber, failure.column)
                        : findingAtSheet(kind, std::move(message), file, failure.sheetName);
  // Where the XML went wrong, known already (a zipped workbook's lines are its parts', not the file's).
  finding.xmlLine = facts.line;
  report(pass, finding);
}

std::string cellLocation(std::string_view file, std::string_view sheet, std::int64_t row, std::int64_t column) {
  // Only the place is filled in, because this finding is never reported: it lends formatLocation
  // its fields, so the text matches that of real findings.
  Finding where;
  where.file = std::string(file);
  where.sheet = std::string(sheet);
  where.hasSheet = true;
  where.row = row;
  where.column = column;
  return formatLocation(where);
}

void checkProject(MessageLanguage language, const FindingSink& sink, const CoverageSink& coverage,
                  CheckOptions options) {
  CheckPass pass;
  startCheckPass(pass, language, sink);
  // Both options are set before the first stage runs, as the mapping workbook is announced to the
  // caller too.
  pass.wantLines = options.cellLines;
  pass.workbookChecked = std::move(options.workbookChecked);
  // Ends the whole check, so `coverage` isn't called either.
  if (!checkMappingWorkbook(pass)) return;
  checkWorkbookList(pass);
  // The set yields each name once, in sorted order. A workbook's index in this vector is also its
  // slot in sheetsOf.
  const std::vector<std::string> names(pass.selectedWorkbooks.begin(), pass.selectedWorkbooks.end());
  // Each workbook's worksheets are checked where it was loaded; only this thread changes the pass.
  std::vector<std::vector<SheetFindings>> sheetsOf(names.size());
  // The loader callback gets the pass as const, so the compiler rejects a call there to an
  // operation that changes it.
  const CheckPass& mappingStage = pass;
  PipelineShape shape = pipelineShapeFor(options.loaders);
  shape.decoding.keepLooks = true;  // what Excel shows beside the texts: formats, hidden rows, merges
  forEachLoadedWorkbook(
      names, pass.mappings,
      [&mappingStage, &sheetsOf](const LoadedWorkbook& loaded) {
        // May run on several loader threads at once. Each call writes only the slot of its own
        // workbook, and sheetsOf keeps its size throughout, so no two calls touch the same
        // element.
        sheetsOf[loaded.index] = checkMappedSheets(mappingStage, loaded);
      },
      [&pass, &sheetsOf](const LoadedWorkbook& loaded) {
        // Moved out so that these findings are released after their workbook's turn, not held
        // until the last one is done.
        checkWorkbook(pass, loaded, std::move(sheetsOf[loaded.index]));
        return true;
      },
      shape);
  checkAfterWorkbooks(pass);
  // Calling an empty std::function throws, and the default for `coverage` is an empty one.
  if (coverage) {
    for (const GroupCoverage& group : pass.coverage) coverage(group);
  }
}

}  // namespace langexport
