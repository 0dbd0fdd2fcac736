#pragma once
// A baseline: the fingerprints (check/fingerprint.h) of the findings a project already had,
// kept in a small file a studio commits, so that a check can fail a build on new findings
// only. The file: the line "langexport-baseline 1", then one fingerprint a line, sorted, each
// line ending in a line feed, UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {

inline constexpr std::string_view kBaselineFirstLine = "langexport-baseline 1";

struct Baseline {
  std::vector<std::string> fingerprints;  // sorted, each once
};

// What reading a baseline gave: the baseline, or where and why it is not one.
struct BaselineRead {
  Baseline baseline;
  std::int64_t badLine = 0;  // 1-based; 0 when the baseline was read
  std::string error;         // what is wrong at badLine
};

// Reads a baseline file's text. A line feed may follow a carriage return (a checkout that
// turned line ends); anything else but the first line and fingerprints is refused.
BaselineRead parseBaseline(std::string_view text);

// Whether the fingerprint is in the baseline.
bool inBaseline(const Baseline& baseline, std::string_view fingerprint);

// The file's text for these fingerprints (any order, repeats dropped).
std::string baselineText(std::vector<std::string> fingerprints);

// Reads the baseline at `path` (platform/files.h); a file that can't be read fails at line 1.
BaselineRead readBaselineFile(const std::string& path);

}  // namespace langexport
