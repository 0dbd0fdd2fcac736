#pragma once
// How wide a text stands in a game's text box: East Asian wide and full-width characters
// (Unicode 14.0's East Asian Width W and F) count 2, every other character 1, and line
// breaks and other controls nothing.
#include <cstdint>
#include <string_view>

namespace langexport {

// The Unicode version whose East Asian Width the table follows.
inline constexpr std::string_view kDisplayWidthUnicodeVersion = "14.0.0";

// 2 for a wide or full-width character, 0 for a control, else 1.
int displayWidthOf(char32_t c);

// The width of `text`; an invalid UTF-8 byte counts 1.
std::int64_t displayWidth(std::string_view text);

}  // namespace langexport
