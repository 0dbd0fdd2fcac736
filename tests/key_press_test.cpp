// When a run waits for a key before its console window closes.
#include "app/key_press.h"

#include <gtest/gtest.h>

namespace langexport {
namespace {

TEST(KeyPress, WaitsOnlyInAWindowMadeForThisRunAlone) {
  struct Case {
    const char* name;
    ConsoleFacts facts;
    bool wait;
  };
  const Case cases[] = {
      {"double-clicked on Windows", {true, 1, true, true, true}, true},
      {"from cmd or PowerShell", {true, 2, true, true, true}, false},
      {"from a .bat file", {true, 3, true, true, true}, false},
      {"no console at all", {true, 0, false, false, false}, false},
      {"output redirected", {true, 1, true, false, true}, false},
      {"errors redirected", {true, 1, true, true, false}, false},
      {"input from a pipe", {true, 1, false, true, true}, false},
      {"POSIX terminal", {false, 0, true, true, true}, false},
      {"POSIX, even with a count of one", {false, 1, true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shouldWaitForKeyPress(c.facts), c.wait);
  }
}

TEST(KeyPress, PromptIsOneLineInTheUsersLanguage) {
  EXPECT_EQ(keyPressPrompt(MessageLanguage::Chinese), "按任意键关闭窗口……\n");
  EXPECT_EQ(keyPressPrompt(MessageLanguage::English), "Press any key to close this window...\n");
}

TEST(KeyPress, TestRunsNeverWait) {
  // Tests run under ctest with piped output: the facts must say so, or the run would hang.
  const ConsoleFacts facts = consoleFacts();
  EXPECT_FALSE(shouldWaitForKeyPress(facts));
#if defined(_WIN32)
  EXPECT_TRUE(facts.isWindows);
#else
  EXPECT_FALSE(facts.isWindows);
  EXPECT_EQ(facts.processesSharingConsole, 0);
#endif
  waitForKeyPressIfWindowCloses(MessageLanguage::English);  // returns at once
}

}  // namespace
}  // namespace langexport
