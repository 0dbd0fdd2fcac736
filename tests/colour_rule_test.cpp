// When messages are coloured, and what a coloured write sends where colour is not wanted.
#include "app/colour_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace langexport {
namespace {

TEST(ColourRule, OnlyOnAnInteractiveConsoleWithoutNoColor) {
  struct Case {
    bool interactive;
    std::optional<std::string> noColor;
    bool colour;
  };
  const Case cases[] = {
      {true, std::nullopt, true},
      {true, std::string(""), false},
      {true, std::string("1"), false},
      {true, std::string("0"), false},
      {false, std::nullopt, false},
      {false, std::string("1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interactive ? "console" : "pipe") + " NO_COLOR=" + c.noColor.value_or("(unset)"));
    EXPECT_EQ(colourWanted(c.interactive, c.noColor), c.colour);
  }
}

TEST(ColourRule, CapturedStreamsGetPlainText) {
  // Under ctest both streams are captured, so they are no console and take no colour.
  EXPECT_FALSE(isInteractiveConsole(ConsoleStream::Out));
  EXPECT_FALSE(colourWantedOn(ConsoleStream::Out));
#if !defined(_WIN32)
  // Windows looks its standard handles up once per process, past the C library's
  // descriptors that the capture swaps; there the write would miss the capture.
  ::testing::internal::CaptureStdout();
  writeConsoleColoured(ConsoleStream::Out, ConsoleColour::Red, "plain\n");
  writeConsoleColoured(ConsoleStream::Out, ConsoleColour::Yellow, "文本\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "plain\n文本\n");
#endif
}

}  // namespace
}  // namespace langexport
