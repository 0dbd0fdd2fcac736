// The escaper's modes: what each shows of controls, quotes, backslashes, line ends, non-ASCII
// and bytes that are not UTF-8, the fast form against its plain twin, and the quoting cut.
#include "text/escape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/utf8_step.h"

namespace langexport {
namespace {

using M = EscapeMode;

struct Case {
  M mode;
  const char* name;
  std::string text;
  std::string expected;
};

const char* modeName(M mode) {
  switch (mode) {
    case M::FileBytes: return "file bytes";
    case M::ArgumentBytes: return "argument bytes";
    case M::ReportLine: return "report line";
    case M::RunReport: return "run report";
    case M::JsonString: return "JSON string";
  }
  return "?";
}

const std::vector<M> kModes = {M::FileBytes, M::ArgumentBytes, M::ReportLine, M::RunReport, M::JsonString};

const std::string kNul(1, '\0');

TEST(TextEscape, EachModeShowsWhatItsReadersNeed) {
  const std::vector<Case> cases = {
      // Plain text and non-ASCII stand in every mode.
      {M::FileBytes, "plain", "道具 A15", "道具 A15"},
      {M::ArgumentBytes, "plain", "道具 A15", "道具 A15"},
      {M::ReportLine, "plain", "道具 A15", "道具 A15"},
      {M::JsonString, "plain", "道具 A15", "道具 A15"},
      {M::FileBytes, "empty", "", ""},
      {M::JsonString, "empty", "", ""},
      {M::ReportLine, "astral kept", "\xF0\x9F\x8D\xA3", "\xF0\x9F\x8D\xA3"},
      {M::JsonString, "astral kept", "\xF0\x9F\x8D\xA3", "\xF0\x9F\x8D\xA3"},
      {M::ReportLine, "no-break space kept", "a\xC2\xA0z", "a\xC2\xA0z"},

      // Line ends: short forms, except in a command-line argument.
      {M::FileBytes, "line feed, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {M::ArgumentBytes, "line feed, tab, return", "a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
      {M::ReportLine, "line feed, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {M::JsonString, "line feed, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {M::ReportLine, "a lone carriage return at the end", "道具\r", "道具\\r"},
      {M::RunReport, "line feed, tab, return", "道具\n表\tc\rd", "道具\\n表\\tc\\rd"},

      // Other controls and DEL.
      {M::FileBytes, "other controls", kNul + "\x07\x1f\x7f", "\\x00\\x07\\x1f\\x7f"},
      {M::ArgumentBytes, "other controls", kNul + "\x07\x1f\x7f", "\\x00\\x07\\x1f\\x7f"},
      {M::ReportLine, "other controls", kNul + "\x07\x1b\x7f", "\\x00\\x07\\x1b\\x7f"},
      {M::RunReport, "other controls", kNul + "\x07\x1b\x7f", "\\x00\\x07\\x1b\\x7f"},
      {M::JsonString, "other controls, DEL kept", kNul + "\x01\x1f\x7f", "\\u0000\\u0001\\u001f\x7f"},
      {M::JsonString, "backspace and form feed", "\b\f", "\\b\\f"},
      {M::FileBytes, "backspace and form feed", "\b\f", "\\x08\\x0c"},

      // Quotes and backslashes are escaped in JSON only: Windows paths hold backslashes.
      {M::FileBytes, "quotes and backslashes", "C:\\x\\n \"q\"", "C:\\x\\n \"q\""},
      {M::ArgumentBytes, "quotes and backslashes", "C:\\x\\n \"q\"", "C:\\x\\n \"q\""},
      {M::ReportLine, "quotes and backslashes", "C:\\x\\n \"q\"", "C:\\x\\n \"q\""},
      {M::RunReport, "quotes and backslashes", "C:\\x\\n \"q\"", "C:\\x\\n \"q\""},
      {M::JsonString, "quotes and backslashes", "C:\\x\\n \"q\"", "C:\\\\x\\\\n \\\"q\\\""},
      {M::JsonString, "slash kept", "a/b", "a/b"},

      // Unicode line ends: shown in report lines, U+2028 and U+2029 in JSON too.
      {M::ReportLine, "Unicode line ends", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\\u0085b\\u2028c\\u2029"},
      {M::JsonString, "Unicode line ends", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\xC2\x85" "b\\u2028c\\u2029"},
      {M::RunReport, "Unicode line ends", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\\u0085b\\u2028c\\u2029"},
      {M::FileBytes, "Unicode line ends stand", "\xC2\x85\xE2\x80\xA8", "\xC2\x85\xE2\x80\xA8"},

      // Bytes that are not UTF-8: as they are in byte modes, each shown in a report line, one
      // replacement character per maximal ill-formed piece in JSON.
      {M::FileBytes, "invalid bytes stand", "\xE4\xB8\xAD \x80\xFF", "\xE4\xB8\xAD \x80\xFF"},
      {M::ArgumentBytes, "invalid bytes stand", "\x80\xFF", "\x80\xFF"},
      {M::RunReport, "invalid bytes stand", "\xB5\xC0\xBE\xDF a\xFF\xE9\x81", "\xB5\xC0\xBE\xDF a\xFF\xE9\x81"},
      {M::RunReport, "a control after invalid bytes", "\xE9\x81\n", "\xE9\x81\\n"},
      {M::ReportLine, "invalid bytes", "a\xFF\xE9\x81", "a\\xff\\xe9\\x81"},
      {M::ReportLine, "surrogate bytes", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {M::JsonString, "invalid byte", "a\xFFz", "a\xEF\xBF\xBDz"},
      {M::JsonString, "truncated character, one replacement", "\xE9\x81z", "\xEF\xBF\xBDz"},
      {M::JsonString, "surrogate bytes, one replacement each", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {M::JsonString, "cut at the end", "a\xF0\x9F\x8D", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(modeName(c.mode)) + ": " + c.name);
    EXPECT_EQ(escaped(c.text, c.mode), c.expected);
    std::string plain;
    appendEscapedPlain(plain, c.text, c.mode);
    EXPECT_EQ(plain, c.expected);
    EXPECT_EQ(quoted(c.text, c.mode), "\"" + c.expected + "\"");
  }
}

// Whatever the bytes, every mode keeps the text on one line, and JSON keeps it valid UTF-8.
TEST(TextEscape, EveryByteStaysOnOneLine) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const M mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    const std::string out = escaped(all, mode);
    for (const char c : out) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    if (mode != M::JsonString) continue;
    for (std::size_t i = 0; i < out.size();) {
      const Utf8Step step = utf8StepAt(out, i);
      ASSERT_TRUE(step.valid) << i;
      i += step.length;
    }
  }
}

// The run-at-a-time escaping against its plain twin, on texts mixing every kind of byte
// (plain runs, controls, quotes, the Unicode line ends, cut and invalid sequences).
TEST(TextEscape, FastFormMatchesThePlainTwin) {
  const std::vector<std::string> pieces = {"abc", "道具", "\n", "\t", "\r", "\x7f", "\xC2\x85", "\xE2\x80\xA8",
                                           "\xE2\x80\xA9", "\xE2\x80", "\xFF", "\xF0\x9F\x8D\xA3", " ", kNul,
                                           "\xC2\xA0", "\xED\xA0\x80", "\"", "\\", "\b"};
  std::mt19937 random(3);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    for (const M mode : kModes) {
      std::string fast = "<";
      std::string plain = "<";
      appendEscaped(fast, text, mode);
      appendEscapedPlain(plain, text, mode);
      ASSERT_EQ(fast, plain) << modeName(mode) << ": " << escaped(text, M::ReportLine);
    }
  }
}

// `piece` `times` over, between double quotes when `quote` says so.
std::string repeated(std::string_view piece, std::size_t times, bool quote = false) {
  std::string out = quote ? "\"" : "";
  for (std::size_t k = 0; k < times; ++k) out += piece;
  if (quote) out += '"';
  return out;
}

TEST(TextEscape, QuotedTextIsCutAfterItsLimit) {
  const std::size_t limit = kQuotedTextMaxChars;
  const std::vector<Case> cases = {
      {M::ReportLine, "short", "a\nb", "\"a\\nb\""},
      {M::ReportLine, "empty", "", "\"\""},
      {M::ReportLine, "at the limit", repeated("x", limit), repeated("x", limit, true)},
      {M::ReportLine, "one past", repeated("x", limit + 1), repeated("x", limit, true) + "…"},
      {M::ReportLine, "escapes count as one character", repeated("\n", limit), repeated("\\n", limit, true)},
  };
  for (const Case& c : cases) EXPECT_EQ(quoted(c.text, c.mode, limit), c.expected) << c.name;
  // Cut between characters, never inside one.
  std::string chinese;
  for (std::size_t i = 0; i < limit; ++i) chinese += "键";
  const std::string expected = "\"" + chinese + "\"…";
  chinese += "键";
  EXPECT_EQ(quoted(chinese, M::ReportLine, limit), expected);
  EXPECT_EQ(quoted(chinese, M::ReportLine), "\"" + chinese + "\"");
}

}  // namespace
}  // namespace langexport
