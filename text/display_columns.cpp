#include "text/display_columns.h"

#include "text/display_width.h"
#include "text/utf8_step.h"

namespace langexport {
// Wide and full-width as the check's widths take them (text/display_width.h: one table, of a
// named Unicode version); a control still takes its column here, as the console shows it.
std::size_t columnsOfCharacter(char32_t codePoint) { return displayWidthOf(codePoint) == 2 ? 2 : 1; }

std::size_t displayColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8StepAt(text, at);
    columns += step.valid ? columnsOfCharacter(step.codePoint) : 1;
    at += step.length;
  }
  return columns;
}

std::string_view startWithin(std::string_view text, std::size_t maxColumns) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8StepAt(text, at);
    columns += step.valid ? columnsOfCharacter(step.codePoint) : 1;
    if (columns > maxColumns) return text.substr(0, at);
    at += step.length;
  }
  return text;
}

}  // namespace langexport
