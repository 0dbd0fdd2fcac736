/*
 * Tests whether a text is only line breaks, and strips them.
 */
#include "rules/row_texts.h"

#include "simd/clean_text.h"

namespace langexport {

bool cleansToNothingWalked(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n') continue;
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    return false;
  }
  return true;
}

std::string cleanValue(std::string_view text) {
  // The buffer starts longer by kCleanSlack; the returned end pointer then sets the true length.
  std::string out(text.size() + kCleanSlack, '\0');
  out.resize(static_cast<std::size_t>(writeCleaned(out.data(), text) - out.data()));
  return out;
}

}  // namespace langexport
