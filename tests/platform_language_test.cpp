// The user's language from the locale variables, and reading the environment.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/environment.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace langexport {
namespace {

// The variables are tried in the order LC_ALL, LC_MESSAGES, LANG, and an empty string counts as
// not set. The first one with text decides alone: with "C.UTF-8", "" and "zh_CN.UTF-8" the answer
// is English, because LANG is not consulted after LC_ALL. The "zh" prefix matches in either case,
// and a lone "z" is too short to match.
TEST(PlatformLanguage, FirstNonEmptyLocaleVariableDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    MessageLanguage expected;
  };
  const MessageLanguage zh = MessageLanguage::Chinese;
  const MessageLanguage en = MessageLanguage::English;
  const Case cases[] = {
      {"", "", "zh_CN.UTF-8", zh},
      {"", "", "zh_TW.Big5", zh},
      {"", "", "ZH_cn", zh},
      {"", "", "Zh", zh},
      {"", "", "en_US.UTF-8", en},
      {"", "", "", en},
      {"", "", "C", en},
      {"", "", "z", en},
      {"C.UTF-8", "", "zh_CN.UTF-8", en},
      {"zh_CN.UTF-8", "", "en_US.UTF-8", zh},
      {"", "zh_CN.UTF-8", "en_US.UTF-8", zh},
      {"", "en_GB", "zh_CN", en},
      {"en_US", "zh_CN", "zh_CN", en},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang);
    EXPECT_EQ(languageFromLocaleVariables(c.lcAll, c.lcMessages, c.lang), c.expected);
  }
}

TEST(PlatformEnvironment, SetEmptyAndUnsetDiffer) {
#if defined(_WIN32)
  ::SetEnvironmentVariableW(L"LANGEXPORT_TEST_VARIABLE", L"\u503c value");
  ::SetEnvironmentVariableW(L"LANGEXPORT_TEST_EMPTY", L"");
#else
  ::setenv("LANGEXPORT_TEST_VARIABLE", "值 value", 1);
  ::setenv("LANGEXPORT_TEST_EMPTY", "", 1);
#endif
  // The optional keeps two states apart: a variable set to nothing gives an empty string, while
  // one that was not set gives nullopt.
  EXPECT_EQ(environmentVariable("LANGEXPORT_TEST_VARIABLE"), std::optional<std::string>("值 value"));
  EXPECT_EQ(environmentVariable("LANGEXPORT_TEST_EMPTY"), std::optional<std::string>(""));
  EXPECT_EQ(environmentVariable("LANGEXPORT_TEST_UNSET_VARIABLE"), std::nullopt);
}

TEST(PlatformLanguage, SystemLanguage) {
#if defined(_WIN32)
  // The answer depends on the machine's settings here, so either language passes.
  const MessageLanguage language = systemMessageLanguage();
  EXPECT_TRUE(language == MessageLanguage::English || language == MessageLanguage::Chinese);
#else
  ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
  // LC_ALL outranks the other locale variables, so the machine's own LANG cannot sway the result.
  EXPECT_EQ(systemMessageLanguage(), MessageLanguage::Chinese);
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(systemMessageLanguage(), MessageLanguage::English);
#endif
}

}  // namespace
}  // namespace langexport
