#include "zip/entry_stream.h"

#include <algorithm>
#include <cstring>

namespace langexport {

EntryStream::EntryStream(const ZipArchive& archive, const ZipEntry& entry, bool /*ahead*/) : size_(entry.size) {
  failure_ = readEntry(archive, entry, bytes_);
  if (!failure_.ok()) bytes_ = ZipBytes{};
}

EntryStream::~EntryStream() = default;

std::size_t EntryStream::read(char* out, std::size_t room) {
  if (!failure_.ok()) return 0;
  const std::size_t n = std::min(room, bytes_.size - given_);
  if (n != 0) std::memcpy(out, bytes_.data + given_, n);
  given_ += n;
  return n;
}

}  // namespace langexport
