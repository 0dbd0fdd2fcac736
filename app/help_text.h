#pragma once
// What `--help` prints.
#include <string_view>

namespace langexport {

// The whole help text, English, ending with a line end; static storage.
std::string_view helpText();

}  // namespace langexport
