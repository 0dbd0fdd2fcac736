#pragma once
// The central directory put in order once it is read: the entries by name, so that a part is
// found in log time however many the archive holds, and by place, so that no two entries'
// bytes overlap (each byte of the archive is inflated for one entry at most).
#include <cstdint>
#include <string_view>
#include <vector>

#include "zip/zip_archive.h"

namespace langexport {

// The places in `entries` ordered by name without regard to ASCII case, equal names in
// directory order.
std::vector<std::uint32_t> entriesByName(const std::vector<ZipEntry>& entries);

// The first entry in directory order named `name` (ASCII case aside), through `byName`
// (entriesByName of `entries`); nullptr when there is none.
const ZipEntry* findByName(const std::vector<ZipEntry>& entries, const std::vector<std::uint32_t>& byName,
                           std::string_view name);

// Fails, naming the later entry, where one entry's local header and bytes reach into the next
// entry's (by their places in `bytes`); an entry whose local header is not there is left to
// fail when it is read.
ZipFailure checkEntriesApart(std::string_view bytes, const std::vector<ZipEntry>& entries);

}  // namespace langexport
