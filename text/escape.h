#pragma once
// The one escaper of texts taken from files or the command line. Every mode keeps the text on
// one line; they differ in what else they show, each as its readers expect.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

enum class EscapeMode {
  // Byte by byte: \n \t \r; other C0 controls and DEL as \xHH (lowercase hex). Every other
  // byte stands as it is: backslashes, quotes, non-ASCII and invalid UTF-8. Decode failures.
  FileBytes,
  // Byte by byte: every C0 control and DEL as \xHH, line ends included; every other byte
  // stands. A command-line argument quoted in a usage error.
  ArgumentBytes,
  // By UTF-8 character: \n \t \r; other C0 controls, DEL and each byte that is not valid UTF-8
  // as \xHH; U+0085, U+2028 and U+2029 as \u0085 \u2028 \u2029. A backslash stands: Windows
  // paths hold them. The check's text lines.
  ReportLine,
  // By UTF-8 character: \n \t \r; other C0 controls and DEL as \xHH; U+0085, U+2028 and U+2029
  // as \u0085 \u2028 \u2029. Every other byte stands, a byte that is not valid UTF-8 too (a
  // name saved in a code page shows as it always has). Names in the run's reports.
  RunReport,
  // A JSON string's contents (RFC 8259): '"' and '\' after a backslash; C0 controls as \n \t
  // \r \b \f or \u00XX; U+2028 and U+2029 as \u2028 \u2029 (readers that split lines on them);
  // each maximal ill-formed piece of UTF-8 as U+FFFD, so the output is valid UTF-8.
  JsonString,
};

// Appends `text` escaped as `mode` says; plain runs go out whole.
void appendEscaped(std::string& out, std::string_view text, EscapeMode mode);
// The plain twin, one character at a time, that the tests hold appendEscaped to.
void appendEscapedPlain(std::string& out, std::string_view text, EscapeMode mode);
std::string escaped(std::string_view text, EscapeMode mode);

// No cut: the whole text is quoted.
inline constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);
// How many characters of a text a check message quotes, so that one long cell cannot flood a report.
inline constexpr std::size_t kQuotedTextMaxChars = 80;

// Appends `text` escaped between double quotes. Past `maxChars` UTF-8 characters it is cut
// (between characters) and "…" follows the closing quote.
void appendQuoted(std::string& out, std::string_view text, EscapeMode mode, std::size_t maxChars = kWholeText);
std::string quoted(std::string_view text, EscapeMode mode, std::size_t maxChars = kWholeText);

}  // namespace langexport
