/*
 * Reads, searches and writes the list of fingerprints a check compares against. readBaselineFile
 * hands the file's bytes to parseBaseline, which sorts what it accepts, and inBaseline's binary
 * search is right only on that order. baselineText sorts its own copy and writes the same form; it
 * does not test its strings with isFingerprint, so a malformed one would be refused at the next
 * read.
 */
#include "app/baseline.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/read_buffer.h"
#include "text/escape.h"

namespace langexport {
namespace {

bool isFingerprint(std::string_view text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The result's baseline stays empty. The line must be 1 or more, because runCheck takes badLine
// above 0 as the sign of failure.
BaselineRead failedAt(std::int64_t line, std::string error) {
  BaselineRead read;
  read.badLine = line;
  read.error = std::move(error);
  return read;
}

}  // namespace

BaselineRead parseBaseline(std::string_view text) {
  BaselineRead read;
  std::int64_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    // A file cut short is refused even when the cut falls right after 16 good digits.
    if (end == std::string_view::npos) return failedAt(number, "the last line has no line feed");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1) {
      if (line != kBaselineFirstLine) {
        return failedAt(1, "not a baseline: its first line must be \"" + std::string(kBaselineFirstLine) + "\"");
      }
      continue;
    }
    if (!isFingerprint(line)) {
      return failedAt(number, "not a fingerprint (16 digits 0-9a-f): " +
                                  quoted(line, EscapeMode::ReportLine, kQuotedTextMaxChars));
    }
    read.baseline.fingerprints.emplace_back(line);
  }
  // Zero lines means empty text; the first line alone is a valid baseline with no fingerprints.
  if (number == 0) return failedAt(1, "not a baseline: the file is empty");
  std::vector<std::string>& prints = read.baseline.fingerprints;
  // std::unique drops only neighbours, so the sort comes first: b, a, b becomes a, b, b and then
  // a, b.
  std::sort(prints.begin(), prints.end());
  prints.erase(std::unique(prints.begin(), prints.end()), prints.end());
  return read;
}

bool inBaseline(const Baseline& baseline, std::string_view fingerprint) {
  return std::binary_search(baseline.fingerprints.begin(), baseline.fingerprints.end(), fingerprint);
}

std::string baselineText(std::vector<std::string> fingerprints) {
  std::sort(fingerprints.begin(), fingerprints.end());
  fingerprints.erase(std::unique(fingerprints.begin(), fingerprints.end()), fingerprints.end());
  std::string out(kBaselineFirstLine);
  out += '\n';
  for (const std::string& print : fingerprints) {
    out += print;
    out += '\n';
  }
  return out;
}

BaselineRead readBaselineFile(const std::string& path) {
  ReadBuffer buffer;
  const Status read = readWholeFile(path, buffer);
  if (!read.ok()) return failedAt(1, read.error);
  return parseBaseline(buffer.bytes());
}

}  // namespace langexport
