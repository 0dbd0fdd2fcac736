#pragma once
// When messages may be coloured: on an interactive console, unless the user opted out
// with NO_COLOR (set to anything, even empty).
#include <optional>
#include <string>

#include "platform/console.h"

namespace langexport {

// The rule itself: `noColor` is the NO_COLOR variable, nothing when unset.
bool colourWanted(bool interactiveConsole, const std::optional<std::string>& noColor);

// The rule for this process's stream.
bool colourWantedOn(ConsoleStream stream);

}  // namespace langexport
