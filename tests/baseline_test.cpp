// The baseline file: its text, and what reading one refuses, at which line.
#include "app/baseline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// The input is out of order and holds a duplicate on purpose: the text must come out sorted with
// the repeated fingerprint once. An empty list still gives the heading line.
TEST(Baseline, TextIsSortedWithOneFingerprintALine) {
  EXPECT_EQ(baselineText({"bbbbbbbbbbbbbbbb", "aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}),
            "langexport-baseline 1\naaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbb\n");
  EXPECT_EQ(baselineText({}), "langexport-baseline 1\n");
}

TEST(Baseline, ReadsWhatItWrites) {
  // Kept in ascending order because the text is written sorted; in another order the comparison
  // with the fingerprints read back would fail.
  const std::vector<std::string> prints = {"0e9fc71115dcf0c9", "4564075d9a8fe9c7", "d4043f726d424108"};
  const BaselineRead read = parseBaseline(baselineText(prints));
  // A badLine of 0 means that nothing was refused, since lines count from 1.
  EXPECT_EQ(read.badLine, 0) << read.error;
  EXPECT_EQ(read.baseline.fingerprints, prints);
  for (const std::string& print : prints) EXPECT_TRUE(inBaseline(read.baseline, print));
  EXPECT_FALSE(inBaseline(read.baseline, "0000000000000000"));
  // Line ends of CRLF are accepted as well, and the carriage return does not become part of the
  // fingerprint.
  EXPECT_EQ(parseBaseline("langexport-baseline 1\r\nd4043f726d424108\r\n").baseline.fingerprints,
            std::vector<std::string>{"d4043f726d424108"});
}

TEST(Baseline, RefusesAnythingElseAtItsLine) {
  const std::vector<std::tuple<std::string, std::int64_t, std::string>> cases = {
      {"", 1, "not a baseline: the file is empty"},
      {"Key,Value\n", 1, "not a baseline: its first line must be \"langexport-baseline 1\""},
      {"langexport-baseline 1", 1, "the last line has no line feed"},
      {"langexport-baseline 1\n\n", 2, "not a fingerprint (16 digits 0-9a-f): \"\""},
      {"langexport-baseline 1\n0e9fc71115dcf0c9\n0E9FC71115DCF0C9\n", 3,
       "not a fingerprint (16 digits 0-9a-f): \"0E9FC71115DCF0C9\""},
      {"langexport-baseline 1\n0e9fc71115dcf0c\n", 2, "not a fingerprint (16 digits 0-9a-f): \"0e9fc71115dcf0c\""},
      {"langexport-baseline 1\n0e9fc71115dcf0c9 \n", 2, "not a fingerprint (16 digits 0-9a-f): \"0e9fc71115dcf0c9 \""},
  };
  for (const auto& [text, line, error] : cases) {
    const BaselineRead read = parseBaseline(text);
    EXPECT_EQ(read.badLine, line) << text;
    EXPECT_EQ(read.error, error) << text;
  }
}

}  // namespace
}  // namespace langexport
