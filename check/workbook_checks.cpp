// One selected workbook's findings: can it be read and decoded, does it hold the worksheets
// the list names, and then each of its mapped worksheets.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "check/check_pass.h"
#include "workbook/cell_address.h"
#include "xlsx/cell_text.h"
#include "check/sheet_hint.h"
#include "check/workbook_twins.h"
#include "workbook/file_format.h"
#include "config/paths.h"
#include "rules/table_path.h"
#include "project/load_project.h"

namespace langexport {
namespace {

const ListLine* firstLineNaming(const CheckPass& pass, std::string_view name) {
  for (const ListLine& line : pass.listLines) {
    if (line.fits && line.file == name) return &line;
  }
  return nullptr;
}

// The character XML does not allow that stopped decoding, from the reason either reader gives:
// "invalid character U+0007" (from an .xlsx's "_x0007_", or raw), "invalid character
// reference &#7;". Nothing for any other reason.
std::optional<std::uint32_t> forbiddenCharacterOf(std::string_view reason) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  const auto read = [&](std::string_view text, int base) {
    for (; digits < text.size() && digits < 8; ++digits) {
      const char c = text[digits];
      const int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : base == 16 && c >= 'a' && c <= 'f'                               ? c - 'a' + 10
                                                                                        : -1;
      if (d < 0) break;
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
  };
  if (reason.starts_with("invalid character U+")) {
    read(reason.substr(20), 16);
  } else if (reason.starts_with("invalid character reference &#x")) {
    read(reason.substr(31), 16);
  } else if (reason.starts_with("invalid character reference &#")) {
    read(reason.substr(30), 10);
  }
  if (digits == 0) return std::nullopt;
  if (!isForbiddenInXml(value)) return std::nullopt;
  return value;
}

bool holdsSheet(const Workbook& book, std::string_view name) {
  return std::any_of(book.sheets.begin(), book.sheets.end(), [name](const Sheet& s) { return s.name == name; });
}

// The worksheets the list pairs with a workbook that failed are not known to be missing.
void noteUncertainSheets(CheckPass& pass, std::string_view name) {
  for (const ListLine& line : pass.listLines) {
    if (line.fits && line.file == name) noteSheetUncertain(pass, sheetNameOf(line.sheetField));
  }
}

}  // namespace

std::vector<SheetFindings> checkMappedSheets(const CheckPass& pass, const LoadedWorkbook& loaded) {
  std::vector<SheetFindings> found;
  if (!loaded.load.read.ok()) return found;
  const Workbook& book = loaded.book;
  for (std::size_t k = 0; k < book.sheets.size(); ++k) {
    const Sheet& sheet = book.sheets[k];
    const auto mapped = pass.mappings.find(sheet.name);
    if (mapped == pass.mappings.end()) continue;
    found.push_back(checkSheet(pass, loaded.name, loaded.load.path, sheet, k, mapped->second));
  }
  return found;
}

void checkWorkbook(CheckPass& pass, const LoadedWorkbook& loaded, std::vector<SheetFindings> sheets) {
  const std::string& name = loaded.name;
  const WorkbookLoad& load = loaded.load;
  const Workbook& book = loaded.book;
  if (!load.read.ok()) {
    std::string message = workbookUnreadableMessage(pass.language, load.read.error);
    const ListLine* line = firstLineNaming(pass, name);
    if (line != nullptr) {
      report(pass, findingAtLine(kWorkbookUnreadable, std::move(message), kWorkbookListPath, line->number));
    } else {
      report(pass, findingAtFile(kWorkbookUnreadable, std::move(message), load.path));
    }
    noteUncertainSheets(pass, name);
    return;
  }
  if (std::optional<std::string> twin = workbookTwinText(pass.language, load.path, loaded.buffer.bytes(), false)) {
    const ListLine* line = firstLineNaming(pass, name);
    report(pass, line != nullptr ? findingAtLine(kWorkbookTwin, std::move(*twin), kWorkbookListPath, line->number)
                                 : findingAtFile(kWorkbookTwin, std::move(*twin), load.path));
  }
  if (!load.decoded.ok()) {
    const DecodeFailure& failure = load.decoded;
    const std::optional<std::uint32_t> forbidden = forbiddenCharacterOf(failure.reason);
    if (forbidden && failure.inSheet && failure.rowNumber > 0 && failure.column >= 0) {
      report(pass, findingAtCell(kDecodeFailed,
                                 forbiddenCharacterMessage(pass.language, *forbidden,
                                                           cellAddress(failure.column, failure.rowNumber)),
                                 load.path, failure.sheetName, failure.rowNumber, failure.column));
    } else {
      reportDecodeFailure(pass, load.path, loaded.buffer.bytes(), load.decoded, kDecodeFailed);
    }
    noteUncertainSheets(pass, name);
    // The worksheet it stopped in is not known to be missing either, whatever the list calls it.
    if (failure.inSheet) noteSheetUncertain(pass, failure.sheetName);
  }

  for (const Sheet& sheet : book.sheets) noteSheetNameMet(pass, sheet.name);

  // The mapped worksheets, in the order checkMappedSheets met them.
  std::size_t next = 0;
  for (const Sheet& sheet : book.sheets) {
    const auto mapped = pass.mappings.find(sheet.name);
    if (mapped == pass.mappings.end()) continue;
    noteSheetFound(pass, sheet.name);
    for (const SheetMapping& mapping : mapped->second) {
      if (tableNameStaysInside(mapping.table)) noteTableWritten(pass, mapping.table);
    }
    if (next < sheets.size()) addSheetFindings(pass, load.path, sheet, sheets[next++]);
  }

  // After a failure the worksheets past it are unknown, so none is missing for sure.
  if (!load.decoded.ok()) return;
  std::vector<std::string> names;
  for (const Sheet& sheet : book.sheets) names.emplace_back(sheet.name);
  for (const ListLine& line : pass.listLines) {
    if (!line.fits || line.file != name) continue;
    const std::string sheet = sheetNameOf(line.sheetField);
    // A worksheet nearly a mapped one is said at the line by the list stage already.
    if (holdsSheet(book, sheet) || nearMappedSheet(sheet, pass.mappings)) continue;
    report(pass, findingAtLine(kListSheetMissing,
                               listSheetMissingMessage(pass.language, load.path, sheet, nearSheetName(sheet, names)),
                               kWorkbookListPath, line.number));
  }
}

}  // namespace langexport
