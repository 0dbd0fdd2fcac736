#include "check/json_lines.h"

#include "check/utf8_step.h"

namespace langexport {

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    const char32_t c = step.codePoint;
    if (!step.valid) {
      out += "\xEF\xBF\xBD";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == '\f') {
      out += "\\f";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == 0x2028) {
      out += "\\u2028";
    } else if (c == 0x2029) {
      out += "\\u2029";
    } else {
      out.append(text.substr(i, step.length));
    }
    i += step.length;
  }
  out += '"';
}

namespace {

void beginMember(JsonObject& object, std::string_view key) {
  if (!object.empty) object.text += ',';
  object.empty = false;
  appendJsonString(object.text, key);
  object.text += ':';
}

}  // namespace

void addString(JsonObject& object, std::string_view key, std::string_view value) {
  beginMember(object, key);
  appendJsonString(object.text, value);
}

void addInteger(JsonObject& object, std::string_view key, std::int64_t value) {
  beginMember(object, key);
  object.text += std::to_string(value);
}

std::string jsonLine(const JsonObject& object) { return object.text + "}\n"; }

}  // namespace langexport
