#pragma once
// A zip archive built in memory and written whole: each entry deflated through libdeflate at
// the level Office uses by default, sizes and CRC in the local header (no data descriptors).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace genproject {

class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Appends the entry `name` holding `data`, deflated.
  void add(std::string_view name, std::string_view data);
  // Writes the archive to `path`; returns its size. Throws when the file cannot be written.
  std::size_t write(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localHeader = 0;
  };
  libdeflate_compressor* compressor_ = nullptr;
  std::vector<Entry> entries_;
  std::string bytes_;  // local headers and deflated data so far
};

}  // namespace genproject
