#include "app/colour_rule.h"

#include "platform/environment.h"

namespace langexport {

bool colourWanted(bool interactiveConsole, const std::optional<std::string>& noColor) {
  // Files, pipes and logs get plain bytes; NO_COLOR counts by presence, not by value.
  return interactiveConsole && !noColor.has_value();
}

bool colourWantedOn(ConsoleStream stream) {
  return colourWanted(isInteractiveConsole(stream), environmentVariable("NO_COLOR"));
}

}  // namespace langexport
