#include "config/workbook_list.h"

#include "config/paths.h"
#include "platform/files.h"

namespace langexport {
namespace {

// The line's sheet field: between its first and second colon.
std::string_view sheetField(std::string_view line, std::size_t firstColon) {
  std::string_view rest = line.substr(firstColon + 1);
  return rest.substr(0, rest.find(':'));
}

bool isMapped(std::string_view name, const MappingTable& mappings, std::string& scratch) {
  if (name.find('\r') == std::string_view::npos) return mappings.find(name) != mappings.end();
  // Lists saved with CRLF line ends leave a carriage return behind; it is never part of a name.
  scratch.clear();
  for (char c : name) {
    if (c != '\r') scratch.push_back(c);
  }
  return mappings.find(scratch) != mappings.end();
}

}  // namespace

void selectFromList(std::string_view content, const MappingTable& mappings, std::set<std::string>& selectedWorkbooks) {
  std::string scratch;
  for (;;) {
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && isMapped(sheetField(line, colon), mappings, scratch)) {
      // The file name stays exactly as written, spaces and all.
      selectedWorkbooks.emplace(line.substr(0, colon));
    }
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
}

Status selectWorkbooks(const MappingTable& mappings, ReadBuffer& buffer, std::set<std::string>& selectedWorkbooks) {
  Status status = readWholeFile(std::string(kWorkbookListPath), buffer);
  selectFromList(buffer.bytes(), mappings, selectedWorkbooks);
  return status;
}

}  // namespace langexport
