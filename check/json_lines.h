#pragma once
// A tiny writer of one-line JSON objects (JSON Lines). Strings are escaped by the text
// escaper's JsonString mode (text/escape.h), so a line is valid UTF-8 and one line.
#include <cstdint>
#include <string>
#include <string_view>

namespace langexport {

struct JsonObject {
  std::string text = "{";  // the object so far, without its closing brace
  bool empty = true;
};

// Add one member each; keys are escaped like any string. Members keep the order added;
// the writer does not look for repeated keys.
void addString(JsonObject& object, std::string_view key, std::string_view value);
void addInteger(JsonObject& object, std::string_view key, std::int64_t value);

// A member whose value is JSON already written (an object or an array), added as it is.
void addJson(JsonObject& object, std::string_view key, std::string_view json);

// The object closed, without a line feed: a value for addJson.
std::string jsonValue(const JsonObject& object);

// The finished object and a line feed.
std::string jsonLine(const JsonObject& object);

}  // namespace langexport
