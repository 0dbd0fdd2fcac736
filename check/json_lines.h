#pragma once
// A tiny writer of one-line JSON objects (JSON Lines).
//
// Strings are escaped per RFC 8259: '"' and '\' with a backslash, U+0000-U+001F as \n \t
// \r \b \f or \u00XX, and U+2028/U+2029 as \u2028/\u2029 so the line also stays one line
// for readers that split on them. Bytes that are not valid UTF-8 become U+FFFD (one per
// maximal ill-formed piece), so the output is always valid UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace langexport {

struct JsonObject {
  std::string text = "{";  // the object so far, without its closing brace
  bool empty = true;
};

// Appends `text` as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view text);

// Add one member each; keys are escaped like any string. Members keep the order added;
// the writer does not look for repeated keys.
void addString(JsonObject& object, std::string_view key, std::string_view value);
void addInteger(JsonObject& object, std::string_view key, std::int64_t value);

// The finished object and a line feed.
std::string jsonLine(const JsonObject& object);

}  // namespace langexport
