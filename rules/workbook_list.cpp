/*
 * Reads the workbook list, splits it into lines and collects the files whose sheet field names a
 * mapped worksheet. The lines are views into the list's text, while the selected names are copied
 * into the set, so a file listed for several sheets appears once.
 */
#include "rules/workbook_list.h"

#include "config/paths.h"
#include "platform/files.h"

namespace langexport {
namespace {

bool isMapped(std::string_view sheetField, const MappingTable& mappings) {
  // Without a carriage return the view is looked up directly, sparing a string per line.
  if (sheetField.find('\r') == std::string_view::npos) return mappings.find(sheetField) != mappings.end();
  return mappings.find(sheetNameOf(sheetField)) != mappings.end();
}

}  // namespace

std::vector<ListLine> listLines(std::string_view content) {
  std::vector<ListLine> lines;
  for (std::size_t number = 1;; ++number) {
    const std::size_t end = content.find('\n');
    ListLine line;
    line.number = number;
    line.text = content.substr(0, end);
    const std::size_t colon = line.text.find(':');
    if (colon != std::string_view::npos) {
      line.fits = true;
      line.file = line.text.substr(0, colon);
      const std::string_view rest = line.text.substr(colon + 1);
      // "a.xml:S1:x" gives file "a.xml" and sheet field "S1"; with no second colon the field runs
      // to the line's end.
      line.sheetField = rest.substr(0, rest.find(':'));
    }
    lines.push_back(line);
    // Content "a\n" gives two lines, the second empty, because only a search that finds no line
    // feed ends the loop.
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

std::string sheetNameOf(std::string_view sheetField) {
  std::string name;
  name.reserve(sheetField.size());
  for (const char c : sheetField) {
    if (c != '\r') name.push_back(c);
  }
  return name;
}

void selectFromList(std::string_view content, const MappingTable& mappings, std::set<std::string>& selectedWorkbooks) {
  for (const ListLine& line : listLines(content)) {
    // The file name stays exactly as written, spaces and all.
    if (line.fits && isMapped(line.sheetField, mappings)) selectedWorkbooks.emplace(line.file);
  }
}

Status selectWorkbooks(const MappingTable& mappings, ReadBuffer& buffer, ListText& list,
                       std::set<std::string>& selectedWorkbooks) {
  Status status = readWholeFile(std::string(kWorkbookListPath), buffer);
  // Runs after a failed read too, with empty input, so no partly read bytes reach the list.
  decodeListText(status.ok() ? buffer.bytes() : std::string_view(), list);
  if (status.ok() && list.badLine == 0) selectFromList(list.text, mappings, selectedWorkbooks);
  return status;
}

}  // namespace langexport
