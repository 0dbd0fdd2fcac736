#pragma once
// Which of the worksheet names at hand a name that is not found was meant to be: one that
// differs from it only where Excel shows no difference (see near_match.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/messages.h"

namespace langexport {

// The first of `names` that nearly matches `wanted`, if any.
std::optional<SheetHint> nearSheetName(std::string_view wanted, const std::vector<std::string>& names);

}  // namespace langexport
