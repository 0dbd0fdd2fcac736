#pragma once
// Whether a header cell's text is the wanted header text but for differences a designer
// cannot see in Excel, and which ones.
#include <string_view>

namespace langexport {

struct NearMatch {
  bool letterCase = false;  // "NAME" for "name" (ASCII, Latin-1, Greek and Cyrillic letters)
  bool whiteSpace = false;  // blanks, tabs, no-break, ideographic, zero-width or other spaces added, removed, changed
  bool lineBreak = false;   // CR or LF (also U+0085, U+2028, U+2029) added, removed or changed
  bool fullWidth = false;   // U+FF01-U+FF5E for U+0021-U+007E, or U+3000 for a blank

  bool any() const { return letterCase || whiteSpace || lineBreak || fullWidth; }
};

// The differences between `wanted` and `cellText`; none at all when they are equal, when
// they differ in anything else, or when either holds nothing but spacing. Invalid UTF-8
// bytes only match themselves. Reads both texts whole.
NearMatch nearMatch(std::string_view wanted, std::string_view cellText);

// The letter folds nearMatch looks past: a full-width form (U+FF01-U+FF5E) as its ASCII
// character, and an upper-case letter of the scripts above as its lower case.
char32_t halfWidth(char32_t c);
char32_t lowerCase(char32_t c);

}  // namespace langexport
