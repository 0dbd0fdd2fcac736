#pragma once
// How wide a text stands in a console: East Asian wide and full-width characters (Chinese,
// Japanese, Korean, full-width forms, most emoji) take two columns, every other character one.
// Each piece that is not valid UTF-8 counts as one character of one column.
#include <cstddef>
#include <string_view>

namespace langexport {

// Columns the character takes: 2 for a wide one, else 1.
std::size_t columnsOfCharacter(char32_t codePoint);

// Columns the whole text takes.
std::size_t displayColumns(std::string_view text);

// The longest start of `text` that takes at most `maxColumns` columns, cut between
// characters; the whole text when it fits. A view into `text`.
std::string_view startWithin(std::string_view text, std::size_t maxColumns);

}  // namespace langexport
