// The workbook list's findings: lines that select nothing because they do not fit.
#include <set>
#include <string>
#include <utility>

#include "check/check_pass.h"
#include "check/sheet_hint.h"
#include "config/paths.h"
#include "platform/files.h"

namespace langexport {
namespace {

// An empty line, or one of blanks and a carriage return only, is no mistake: it is how lists end.
bool isBlankLine(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

// The line as the designer sees it: the carriage return a CRLF list leaves before the line feed is
// no part of it.
std::string_view shownLine(std::string_view text) {
  return text.ends_with('\r') ? text.substr(0, text.size() - 1) : text;
}

// An input method left in Chinese mode types the full-width colon U+FF1A.
bool holdsFullWidthColon(std::string_view text) { return text.find("\xEF\xBC\x9A") != std::string_view::npos; }

}  // namespace

void checkWorkbookList(CheckPass& pass) {
  const std::string file(kWorkbookListPath);
  // Read and selected as in the run: a list that can't be read whole, or is not UTF-8, selects nothing.
  ListText list;
  std::set<std::string> selected;
  const Status read = selectWorkbooks(pass.mappings, pass.buffer, list, selected);
  if (!read.ok()) {
    report(pass, findingAtFile(kListUnreadable, listUnreadableMessage(pass.language, read.error), file));
  } else if (list.badLine != 0) {
    const std::string why = file + ": " + notUtf8Text(list) + "; save it as UTF-8";
    report(pass, findingAtLine(kListUnreadable, listUnreadableMessage(pass.language, why), file, list.badLine));
  }
  setWorkbookList(pass, list.badLine == 0 ? std::string(list.text) : std::string(), std::move(selected));
  for (const ListLine& line : pass.listLines) {
    if (line.fits || isBlankLine(line.text)) continue;
    const std::string_view shown = shownLine(line.text);
    std::string message = holdsFullWidthColon(shown) ? listLineFullWidthColonMessage(pass.language, shown)
                                                     : listLineMalformedMessage(pass.language, shown);
    report(pass, findingAtLine(kListLineMalformed, std::move(message), file, line.number));
  }
  // A line whose worksheet is nearly a mapped one selects nothing: say so at the line, with
  // the mapped name, rather than at the mapping row with the line's spelling.
  for (const ListLine& line : pass.listLines) {
    if (!line.fits) continue;
    const std::string sheet = sheetNameOf(line.sheetField);
    if (const std::optional<SheetHint> hint = nearMappedSheet(sheet, pass.mappings)) {
      report(pass, findingAtLine(kListSheetUnmapped, listSheetUnmappedMessage(pass.language, sheet, *hint), file,
                                 line.number));
    }
  }
}

}  // namespace langexport
