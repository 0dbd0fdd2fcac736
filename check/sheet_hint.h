#pragma once
// Which of the worksheet names at hand a name that is not found was meant to be: one that
// differs from it only where Excel shows no difference (see near_match.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/messages.h"
#include "rules/mapping_table.h"

namespace langexport {

// The first of `names` that nearly matches `wanted`, if any.
std::optional<SheetHint> nearSheetName(std::string_view wanted, const std::vector<std::string>& names);

// The mapped worksheet a list line's `sheet` was meant to be, when no mapping row names
// `sheet` itself but one names a worksheet nearly like it.
std::optional<SheetHint> nearMappedSheet(std::string_view sheet, const MappingTable& mappings);

}  // namespace langexport
