// Texts from a file quoted in a failure reason stay on one line.
#include <gtest/gtest.h>

#include <string>

#include "xml/quote.h"

namespace langexport {
namespace {

TEST(XmlQuote, EscapesControlCharactersOnly) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"1.0", "\"1.0\""},
      {"a\nb", "\"a\\nb\""},
      {"\t\r", "\"\\t\\r\""},
      {std::string("\0\x07\x1F", 3), "\"\\x00\\x07\\x1f\""},
      {"\x7F", "\"\\x7f\""},
      {"back\\slash \"quote\"", "\"back\\slash \"quote\"\""},
      {"\xE4\xB8\xAD \x80", "\"\xE4\xB8\xAD \x80\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteFileText(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace langexport
