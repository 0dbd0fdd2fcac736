#pragma once
// What a mapping row may say of its value column in the cell after the table name (cell 5 by
// ordinal, as the run counts cells): `;`-separated words, read by the check only.
//   a language ("en", "English", "日文", …)   the column's language, whatever its header says
//   source / 源                               the column is the one the others translate
//   max=40 / 最长=40                          its texts are at most 40 wide (wide characters 2)
//   off=<code>,… / 不查=<code>,…             the translation checks of those codes not made
// Words are matched without case, full-width forms and surrounding spaces.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {

struct ColumnDeclaration {
  std::optional<std::size_t> language;  // its place in kLanguages
  bool source = false;
  std::int64_t maxWidth = -1;           // -1: none declared
  std::vector<std::string> off;         // codes of the finding kinds turned off
  std::vector<std::string> unknown;     // the words not understood, as written
};

// The declaration `text` states; an empty text declares nothing.
ColumnDeclaration readColumnDeclaration(std::string_view text);

// Whether `code` is one that `off=` can name: a check across the languages of a text.
bool isTranslationCheckCode(std::string_view code);

}  // namespace langexport
