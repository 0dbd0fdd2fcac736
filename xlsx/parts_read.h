#pragma once
// The parts one workbook inflates: each at most once, and all of them together under a limit
// that grows with the file, so that what a workbook costs to read is bounded by its bytes
// however its parts point at each other.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "zip/zip_archive.h"

namespace langexport {

// A workbook's parts may inflate to the larger of this and kMaxInflateRatio times its file's
// size together: more than deflate could ever give from the file's bytes read once each.
inline constexpr std::uint64_t kMinPartsLimit = std::uint64_t{4} << 30;

struct PartsRead {
  std::uint64_t limit = kMinPartsLimit;
  std::uint64_t declared = 0;  // declared sizes of the parts claimed so far
  std::unordered_set<const ZipEntry*> claimed;
};

// The parts of an archive of `archiveBytes` bytes, none claimed yet.
PartsRead partsReadFor(std::uint64_t archiveBytes);

// Claims `entry` for inflating: empty when it may be, else why not (claimed before, or past
// the limit), and it is not claimed.
std::string claimPart(PartsRead& parts, const ZipEntry& entry);

}  // namespace langexport
