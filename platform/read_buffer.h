#pragma once
// The reused whole-file read buffer, shared by the POSIX and Windows file code.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "platform/huge_pages.h"

namespace langexport {

// Storage starts on a huge-page boundary, so that a file's bytes fill whole huge pages from
// the first (see readWholeFile) and none is spent on a partial one before them.
inline constexpr std::size_t kReadBufferAlignment = kHugePageBytes;

struct AlignedDelete {
  void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{kReadBufferAlignment}); }
};

// Bytes of one file, in storage reused from file to file: it grows to the largest file
// read and is never zero-filled, since each read overwrites what it shows.
struct ReadBuffer {
  std::unique_ptr<char[], AlignedDelete> storage;  // aligned new char[] (no value-init), so no fill
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::string_view bytes() const { return {storage.get(), size}; }
};

// Makes room for `total` bytes, keeping the first `out.size`. Growth at least doubles
// the room, so that files of rising sizes reuse one storage soon (each fresh storage is
// paged in anew), copies only the kept bytes, and fills nothing.
inline void makeRoom(ReadBuffer& out, std::size_t total) {
  if (total <= out.capacity) return;
  const std::size_t capacity = std::max(total, 2 * out.capacity);
  // Nothing kept: the old storage goes first, so that the two are never held at once.
  if (out.size == 0) out.storage.reset();
  std::unique_ptr<char[], AlignedDelete> grown(new (std::align_val_t{kReadBufferAlignment}) char[capacity]);
  if (out.size > 0) std::memcpy(grown.get(), out.storage.get(), out.size);
  out.storage = std::move(grown);
  out.capacity = capacity;
}

// Adds `count` bytes at the end.
inline void appendRead(ReadBuffer& out, const char* bytes, std::size_t count) {
  if (count == 0) return;  // an empty buffer may have no storage to copy into
  makeRoom(out, out.size + count);
  std::memcpy(out.storage.get() + out.size, bytes, count);
  out.size += count;
}

}  // namespace langexport
