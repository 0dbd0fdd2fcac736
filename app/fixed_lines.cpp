/*
 * Builds the lines for what a save fixed as one string, the places first and the number of further
 * ones last; printing is left to the caller.
 */
#include "app/fixed_lines.h"

namespace langexport {

std::string fixedLines(MessageLanguage language, const FixedFindings& fixed) {
  const bool english = language == MessageLanguage::English;
  const char* label = english ? "fixed: " : "已修正：";
  std::string out;
  // Locations come escaped from formatLocation; codes are plain.
  for (const FixedFindings::Place& place : fixed.places) out += label + place.location + ": " + place.code + "\n";
  if (fixed.more > 0) {
    const std::string count = std::to_string(fixed.more);
    // The second branch wraps its literal in std::string because two char pointers cannot be
    // added.
    out += english ? label + count + (fixed.more == 1 ? " more finding\n" : " more findings\n")
                   : label + std::string("另外 ") + count + " 个问题\n";
  }
  return out;
}

}  // namespace langexport
