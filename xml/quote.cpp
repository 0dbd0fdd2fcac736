/*
 * Copies a text byte by byte into a new string, spelling control bytes as visible escapes; the
 * quoting form only wraps that result.
 */
#include "xml/quote.h"

namespace langexport {

std::string escapeFileText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted;
  quoted.reserve(text.size());
  for (const char c : text) {
    // Unsigned, since where char is signed a UTF-8 byte from 0x80 up would compare below 0x20 and
    // be escaped.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else {
      quoted += "\\x";
      quoted += kHex[b >> 4];
      quoted += kHex[b & 0xF];
    }
  }
  return quoted;
}

std::string quoteFileText(std::string_view text) { return '"' + escapeFileText(text) + '"'; }

}  // namespace langexport
