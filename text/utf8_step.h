#pragma once
// One step through UTF-8 text, strict: overlong forms, surrogates and code points
// above U+10FFFF are not valid.
#include <cstddef>
#include <string_view>

namespace langexport {

struct Utf8Step {
  char32_t codePoint = 0;  // the decoded code point; 0 when not valid
  std::size_t length = 1;  // bytes taken, at least 1 while bytes are left
  bool valid = false;      // false: the `length` bytes are one maximal ill-formed piece
};

// Decodes the character starting at text[at] (at < text.size()); reads no further
// than the four bytes a character can have.
Utf8Step utf8StepAt(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a valid code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace langexport
