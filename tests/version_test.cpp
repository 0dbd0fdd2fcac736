// The version line.
#include "app/version.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace langexport {
namespace {

TEST(Version, NumberAndCommitWhenThereIsOne) {
  const std::string text = versionText();
  // regex_match must cover the whole text, so even a trailing newline fails; the commit part may
  // be absent.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(langexport 1\.0\.0( \(commit [0-9a-f]{4,40}\))?)"))) << text;
}

}  // namespace
}  // namespace langexport
