#pragma once
// The reused whole-file read buffer, shared by the POSIX and Windows file code.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace langexport {

// Bytes of one file, in storage reused from file to file: it grows to the largest file
// read and is never zero-filled, since each read overwrites what it shows.
struct ReadBuffer {
  std::unique_ptr<char[]> storage;  // allocated with new char[] (no value-init), so no fill
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::string_view bytes() const { return {storage.get(), size}; }
};

// Makes room for `total` bytes, keeping the first `out.size`. Growth copies only those
// kept bytes into fresh storage; nothing is filled.
inline void makeRoom(ReadBuffer& out, std::size_t total) {
  if (total <= out.capacity) return;
  std::unique_ptr<char[]> grown(new char[total]);
  if (out.size > 0) std::memcpy(grown.get(), out.storage.get(), out.size);
  out.storage = std::move(grown);
  out.capacity = total;
}

// Adds `count` bytes at the end, at least doubling the room when it grows, so a file
// that keeps growing while it is read is copied a bounded number of times.
inline void appendRead(ReadBuffer& out, const char* bytes, std::size_t count) {
  if (count > out.capacity - out.size) makeRoom(out, std::max(out.size + count, 2 * out.capacity));
  std::memcpy(out.storage.get() + out.size, bytes, count);
  out.size += count;
}

}  // namespace langexport
