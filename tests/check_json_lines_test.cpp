// One-line JSON objects: members in the order added, keys and values escaped as JSON strings
// (the escaper's own test holds the escapes).
#include "check/json_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace langexport {
namespace {

TEST(JsonLines, WritesObjectsInOrder) {
  JsonObject empty;
  EXPECT_EQ(jsonLine(empty), "{}\n");

  JsonObject object;
  addString(object, "code", "duplicate-key");
  addInteger(object, "row", 15);
  addInteger(object, "min", std::numeric_limits<std::int64_t>::min());
  addString(object, "k\"ey", "");
  addString(object, "text", "a\n\xFF");
  EXPECT_EQ(jsonLine(object),
            "{\"code\":\"duplicate-key\",\"row\":15,\"min\":-9223372036854775808,\"k\\\"ey\":\"\","
            "\"text\":\"a\\n\xEF\xBF\xBD\"}\n");
}

}  // namespace
}  // namespace langexport
