#pragma once
// What `--help` prints.
#include <string_view>

#include "platform/language.h"

namespace langexport {

// The whole help text in the language, ending with a line end; static storage.
std::string_view helpText(MessageLanguage language);

}  // namespace langexport
