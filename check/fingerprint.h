#pragma once
// The one fingerprint of a finding, which every CI form and the baseline use: it says which
// mistake a finding is, so that the same mistake keeps it from one check to the next.
//
// It is made of the code, the file, the worksheet, then the table and key of the finding's
// row where it has one (Finding::hasKey), else the texts that name it (Finding::names), and
// which repeat of all these the finding is in the check's order (0 for the first). Rows,
// lines, columns and the message are left out: a row inserted above, or another language,
// leaves every fingerprint as it was.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "check/finding.h"

namespace langexport {

// 16 lowercase hexadecimal digits: the same on every system.
std::string fingerprintOf(const Finding& finding, std::uint32_t repeat);

// The repeats met so far in one check: one entry for each distinct finding (its hash and a
// count), so it grows with the findings, 16 bytes and a node each.
struct FingerprintCounter {
  std::unordered_map<std::uint64_t, std::uint32_t> seen;
};

// The fingerprint of the next finding of the check, counting it among the repeats.
std::string nextFingerprint(FingerprintCounter& counter, const Finding& finding);

}  // namespace langexport
