/*
 * Keeps the object as open text: each add function has beginMember write the comma and key, then
 * appends its value, and the closing brace goes only on the returned copy, so members can still be
 * added afterwards.
 */
#include "check/json_lines.h"

#include "text/escape.h"

namespace langexport {

namespace {

void beginMember(JsonObject& object, std::string_view key) {
  if (!object.empty) object.text += ',';
  object.empty = false;
  appendQuoted(object.text, key, EscapeMode::JsonString);
  object.text += ':';
}

}  // namespace

void addString(JsonObject& object, std::string_view key, std::string_view value) {
  beginMember(object, key);
  appendQuoted(object.text, value, EscapeMode::JsonString);
}

void addInteger(JsonObject& object, std::string_view key, std::int64_t value) {
  beginMember(object, key);
  object.text += std::to_string(value);
}

// `json` must be one complete value; an empty one would leave the key without a value.
void addJson(JsonObject& object, std::string_view key, std::string_view json) {
  beginMember(object, key);
  object.text += json;
}

std::string jsonValue(const JsonObject& object) { return object.text + "}"; }

std::string jsonLine(const JsonObject& object) { return object.text + "}\n"; }

}  // namespace langexport
