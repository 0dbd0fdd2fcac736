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
  // Read and selected as in the run: a list that can't be read whole, or is not UTF-8, selects nothing.
  ListText list;
  const Status read = selectWorkbooks(pass.mappings, pass.buffer, list, pass.selectedWorkbooks);
  if (!read.ok()) {
    report(pass, findingAtFile(kListUnreadable, listUnreadableMessage(pass.language, read.error), file));
  } else if (list.badLine != 0) {
    const std::string why = file + ": line " + std::to_string(list.badLine) + " is not UTF-8 text (it looks like " +
                            std::string(list.likelyEncoding) + "); save it as UTF-8";
    report(pass, findingAtLine(kListUnreadable, listUnreadableMessage(pass.language, why), file, list.badLine));
  }
  pass.listText = list.badLine == 0 ? std::string(list.text) : std::string();
  pass.listLines = listLines(pass.listText);
  for (const ListLine& line : pass.listLines) {
    if (line.fits || isBlankLine(line.text)) continue;
    report(pass, findingAtLine(kListLineMalformed, listLineMalformedMessage(pass.language, line.text), file,
                               line.number));
  }
}

}  // namespace langexport
