// The workbook list's findings: lines that select nothing because they do not fit.
#include "check/check_pass.h"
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

}  // namespace

void checkWorkbookList(CheckPass& pass) {
  const std::string file(kWorkbookListPath);
  const Status read = readWholeFile(file, pass.buffer);
  if (!read.ok()) {
    report(pass, findingAtFile(kListUnreadable, listUnreadableMessage(pass.language, read.error), file));
  }
  // Whatever was read selects, as in the run.
  pass.listText = std::string(pass.buffer.bytes());
  pass.listLines = listLines(pass.listText);
  selectFromList(pass.listText, pass.mappings, pass.selectedWorkbooks);
  for (const ListLine& line : pass.listLines) {
    if (line.fits || isBlankLine(line.text)) continue;
    report(pass, findingAtLine(kListLineMalformed, listLineMalformedMessage(pass.language, line.text), file,
                               line.number));
  }
}

}  // namespace langexport
