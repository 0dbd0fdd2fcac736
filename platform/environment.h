#pragma once
// The process environment, read-only.
#include <optional>
#include <string>

namespace langexport {

// The variable's value in UTF-8; nothing when it is not set (set to empty gives "").
std::optional<std::string> environmentVariable(const std::string& name);

}  // namespace langexport
