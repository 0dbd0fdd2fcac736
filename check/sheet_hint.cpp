/*
 * Walks the names in order and returns the first for which nearMatch reports any difference, with
 * that difference.
 */
#include "check/sheet_hint.h"

namespace langexport {

std::optional<SheetHint> nearSheetName(std::string_view wanted, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const NearMatch difference = nearMatch(wanted, name);
    if (difference.any()) return SheetHint{name, difference};
  }
  return std::nullopt;
}

std::optional<SheetHint> nearMappedSheet(std::string_view sheet, const MappingTable& mappings) {
  // Has to come first: the walk below would stop at a near name though the exact one is mapped.
  if (mappings.find(sheet) != mappings.end()) return std::nullopt;
  for (const auto& [name, ofSheet] : mappings) {
    const NearMatch difference = nearMatch(sheet, name);
    if (difference.any()) return SheetHint{name, difference};
  }
  return std::nullopt;
}

}  // namespace langexport
