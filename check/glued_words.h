#pragma once
// A line break the table drops between two words: Alt+Enter in an English (or Greek,
// Cyrillic, Armenian, Korean) value, with no space beside it, glues the words together.
#include <string_view>

namespace langexport {

// Whether `value` holds a line break (a run of line feeds and carriage returns) with a letter
// of Latin, Greek, Cyrillic, Armenian or Hangul right after it and such a letter, a digit or
// ASCII punctuation right before it.
bool lineBreakGluesWords(std::string_view value);

}  // namespace langexport
