// The --help text.
#include "app/help_text.h"

#include <gtest/gtest.h>

#include <string>

namespace langexport {
namespace {

// Display columns: a Chinese character takes two in a console, other characters one.
std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so passing over them counts each
    // character once, at its lead byte.
    if ((byte & 0xC0) == 0x80) continue;
    // A lead byte from 0xE0 up opens a sequence of three or four bytes: "找" has three bytes and
    // adds 2, while "é" has two and adds 1.
    count += byte >= 0xE0 ? 2 : 1;
  }
  return count;
}

TEST(HelpText, NamesEveryCommandOptionAndPlace) {
  for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Chinese}) {
    const std::string text = helpText(language);
    for (const char* item : {"check", "diff", "git commit", "--json", "--format", "GITHUB_ACTIONS", "sarif",
                             "codequality", "junit", "--baseline", "--write-baseline", "--lang zh|en", "watch",
                             "-h, --help", "--version",
                             "策划脚本/clientConfig/language.xml", "工具库文件/LuaConfig.txt",
                             "工具库文件/client_csv_config/", "Ctrl+C", "130"}) {
      EXPECT_NE(text.find(item), std::string_view::npos) << item;
    }
  }
  // Each phrase is looked for in one language only, which ties the language asked for to its own
  // wording.
  EXPECT_NE(helpText(MessageLanguage::English).find("walks up"), std::string_view::npos);
  EXPECT_NE(helpText(MessageLanguage::Chinese).find("逐级往上找"), std::string_view::npos);
}

class HelpTextWidth : public ::testing::TestWithParam<MessageLanguage> {};
INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpTextWidth,
                         ::testing::Values(MessageLanguage::English, MessageLanguage::Chinese));

TEST_P(HelpTextWidth, FitsAConsoleWindow) {
  const std::string help = helpText(GetParam());
  std::string_view text = help;
  // back() is undefined on an empty view, so this check has to end the test.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    EXPECT_LE(columns(line), 80u) << line;
    // Removing end + 1 bytes takes the newline too: "ab\ncd\n" becomes "cd\n" and then empty,
    // which ends the loop.
    text.remove_prefix(end + 1);
  }
}

}  // namespace
}  // namespace langexport
