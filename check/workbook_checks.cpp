// One selected workbook's findings: can it be read and decoded, does it hold the worksheets
// the list names, and then each of its mapped worksheets.
#include <algorithm>
#include <utility>

#include "check/check_pass.h"
#include "check/sheet_hint.h"
#include "workbook/file_format.h"
#include "config/paths.h"
#include "export/table_path.h"
#include "project/load_project.h"

namespace langexport {
namespace {

const ListLine* firstLineNaming(const CheckPass& pass, std::string_view name) {
  for (const ListLine& line : pass.listLines) {
    if (line.fits && line.file == name) return &line;
  }
  return nullptr;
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
  noteWorkbookChecked(pass, load.path);
  if (!load.read.ok()) {
    std::string message = workbookUnreadableMessage(pass.language, load.read.error);
    const ListLine* line = firstLineNaming(pass, name);
    if (line != nullptr) {
      report(pass, named(findingAtLine(kWorkbookUnreadable, std::move(message), kWorkbookListPath, line->number),
                         {listLineName(*line)}));
    } else {
      report(pass, findingAtFile(kWorkbookUnreadable, std::move(message), load.path));
    }
    noteUncertainSheets(pass, name);
    return;
  }
  if (!load.decoded.ok()) {
    reportDecodeFailure(pass, load.path, loaded.buffer.bytes(), load.decoded, kDecodeFailed);
    noteUncertainSheets(pass, name);
  }

  for (const Sheet& sheet : book.sheets) noteSheetNameMet(pass, sheet.name);

  // The mapped worksheets, in the order checkMappedSheets met them.
  setWorkbookInTurn(pass, load.path, loaded.buffer.bytes(), &book);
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
  setWorkbookInTurn(pass, {}, {}, nullptr);

  // After a failure the worksheets past it are unknown, so none is missing for sure.
  if (!load.decoded.ok()) return;
  std::vector<std::string> names;
  for (const Sheet& sheet : book.sheets) names.emplace_back(sheet.name);
  for (const ListLine& line : pass.listLines) {
    if (!line.fits || line.file != name) continue;
    const std::string sheet = sheetNameOf(line.sheetField);
    if (holdsSheet(book, sheet)) continue;
    report(pass, named(findingAtLine(kListSheetMissing,
                                     listSheetMissingMessage(pass.language, load.path, sheet, nearSheetName(sheet, names)),
                                     kWorkbookListPath, line.number),
                       {listLineName(line)}));
  }
}

}  // namespace langexport
