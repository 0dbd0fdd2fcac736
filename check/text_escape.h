#pragma once
// Texts taken from files (sheet names, keys, reasons) made fit for one line of a report.
#include <string>
#include <string_view>

namespace langexport {

// Appends `text` with every character that could break or hide a line escaped: line
// feed, tab and carriage return as \n \t \r; other C0 controls, DEL and bytes that are
// not valid UTF-8 as \xHH (lowercase hex); U+0085, U+2028 and U+2029 as \u0085 \u2028
// \u2029. A backslash itself is kept as it is: file paths on Windows hold them.
void appendEscapedText(std::string& out, std::string_view text);
// The plain twin, one character at a time, that the tests hold appendEscapedText to.
void appendEscapedTextPlain(std::string& out, std::string_view text);
std::string escapedText(std::string_view text);

// The text in double quotes for a message: escaped as above, and cut after
// `kQuotedTextMaxChars` characters with "…" so that one long cell cannot flood a report.
inline constexpr std::size_t kQuotedTextMaxChars = 80;
std::string quotedText(std::string_view text);

}  // namespace langexport
