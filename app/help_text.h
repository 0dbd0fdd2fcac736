#pragma once
// What `--help` prints.
#include <string>

#include "platform/language.h"

namespace langexport {

// The whole help text in the language, ending with a line end.
std::string helpText(MessageLanguage language);

}  // namespace langexport
