#include "project/load_estimate.h"

#include "workbook/file_format.h"
#include "zip/zip_archive.h"

namespace langexport {

std::uint64_t estimateOfRead(std::string_view bytes) {
  std::uint64_t estimate = bytes.size();
  if (!isZipArchive(bytes)) return estimate;
  ZipArchive archive;
  if (!openZip(bytes, archive).ok()) return estimate;
  // Each entry at most its limit: a larger one is refused before it inflates.
  for (const ZipEntry& entry : archive.entries) estimate += entry.size < kMaxEntrySize ? entry.size : kMaxEntrySize;
  return estimate;
}

}  // namespace langexport
