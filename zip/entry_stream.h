#pragma once
// One entry's inflated bytes handed out a piece at a time, for a reader that holds only a
// window of them: what readEntry gives, in order, and in the end the same failure.
#include <cstddef>
#include <cstdint>

#include "zip/zip_archive.h"

namespace langexport {

class EntryStream {
 public:
  // Reads `entry` of `archive` (both outlive this); `ahead` lets it inflate ahead of the reader.
  EntryStream(const ZipArchive& archive, const ZipEntry& entry, bool ahead);
  ~EntryStream();
  EntryStream(const EntryStream&) = delete;
  EntryStream& operator=(const EntryStream&) = delete;

  // The next bytes of the entry, at most `room`, into `out`; how many. 0 only at the end: all
  // bytes given (failure().ok()), or it failed (failure() says why, as readEntry's ZipFailure would).
  std::size_t read(char* out, std::size_t room);
  const ZipFailure& failure() const { return failure_; }
  std::uint64_t size() const { return size_; }  // declared inflated size

 private:
  ZipBytes bytes_;  // the whole entry, inflated at once
  std::size_t given_ = 0;
  ZipFailure failure_;
  std::uint64_t size_ = 0;
};

}  // namespace langexport
