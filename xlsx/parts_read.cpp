/*
 * Charges each part's declared size to one PartsRead before it is inflated.
 */
#include "xlsx/parts_read.h"

#include <algorithm>

namespace langexport {

PartsRead partsReadFor(std::uint64_t archiveBytes) {
  PartsRead parts;
  parts.limit = std::max(kMinPartsLimit, archiveBytes * kMaxInflateRatio);
  return parts;
}

std::string claimPart(PartsRead& parts, const ZipEntry& entry) {
  if (parts.claimed.count(&entry) != 0) {
    return "the part is named a second time in the workbook, and a part is read once (the archive is damaged)";
  }
  // Subtracting from the limit avoids the overflow declared + entry.size could have. With limit
  // 100 and 90 declared, 10 passes and 11 is refused.
  if (entry.size > parts.limit - std::min(parts.limit, parts.declared)) {
    return "the workbook's parts together declare more than " + std::to_string(parts.limit) +
           " bytes, more than its file's bytes could inflate to; refused";
  }
  parts.claimed.insert(&entry);
  parts.declared += entry.size;
  return {};
}

}  // namespace langexport
