#include "check/json_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "check/utf8_step.h"

namespace langexport {
namespace {

std::string jsonString(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

TEST(JsonLines, EscapesStringsPerTheJsonGrammar) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "道具 A15", "\"道具 A15\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"short escapes", "\n\t\r\b\f", "\"\\n\\t\\r\\b\\f\""},
      {"other controls", std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"DEL and slash kept", "\x7f/", "\"\x7f/\""},
      {"line separators", "\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
      {"invalid byte", "a\xFFz", "\"a\xEF\xBF\xBDz\""},
      {"truncated character, one replacement", "\xE9\x81z", "\"\xEF\xBF\xBDz\""},
      {"surrogate bytes, one replacement each", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"astral kept", "\xF0\x9F\x8D\xA3", "\"\xF0\x9F\x8D\xA3\""},
  };
  for (const Case& c : cases) {
    const std::string out = jsonString(c.text);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_TRUE(validUtf8(out)) << c.name;
  }
}

TEST(JsonLines, EveryByteGivesValidOneLineOutput) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string out = jsonString(all);
  EXPECT_TRUE(validUtf8(out));
  for (const char c : out) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

TEST(JsonLines, WritesObjectsInOrder) {
  JsonObject empty;
  EXPECT_EQ(jsonLine(empty), "{}\n");

  JsonObject object;
  addString(object, "code", "duplicate-key");
  addInteger(object, "row", 15);
  addInteger(object, "min", std::numeric_limits<std::int64_t>::min());
  addString(object, "k\"ey", "");
  EXPECT_EQ(jsonLine(object),
            "{\"code\":\"duplicate-key\",\"row\":15,\"min\":-9223372036854775808,\"k\\\"ey\":\"\"}\n");
}

}  // namespace
}  // namespace langexport
