/*
 * Builds a zip archive as one byte string and writes it to disk in a single go. Each add deflates
 * its data, appends a local header, the name and the data to bytes_, and remembers the sizes,
 * checksum and offset in entries_. write derives the central directory and the end record from
 * those entries, so both places must state the same values. Failures are thrown as
 * std::runtime_error.
 */
#include "zip_writer.h"

#include <libdeflate.h>

#include <cstdio>
#include <stdexcept>

namespace genproject {
namespace {

// Zip fields are little-endian: 0x1234 is stored as 34 12. Higher bits are dropped silently, so
// the value must fit the field.
void put16(std::string& out, std::uint64_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint64_t v) {
  put16(out, v & 0xFFFF);
  put16(out, (v >> 16) & 0xFFFF);
}

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosDate = 0x21;  // 1980-01-01, as Office stamps its parts

}  // namespace

ZipWriter::ZipWriter() : compressor_(libdeflate_alloc_compressor(6)) {
  if (!compressor_) throw std::runtime_error("libdeflate: no compressor");
}

ZipWriter::~ZipWriter() { libdeflate_free_compressor(compressor_); }

void ZipWriter::add(std::string_view name, std::string_view data) {
  // The bound is the worst case for this size, so data that doesn't compress still fits.
  std::string deflated(libdeflate_deflate_compress_bound(compressor_, data.size()), '\0');
  const std::size_t n = libdeflate_deflate_compress(compressor_, data.data(), data.size(), deflated.data(), deflated.size());
  if (n == 0) throw std::runtime_error("libdeflate: cannot deflate " + std::string(name));
  // Sizes and offsets are stored in 32 bits, and 0xFFFFFFFF itself is reserved as the Zip64
  // marker. The test comes before bytes_ is changed, so a refused entry leaves the archive as it
  // was.
  if (data.size() >= 0xFFFFFFFFu || bytes_.size() + n >= 0xFFFFFFFFu) throw std::runtime_error("archive too large");
  // The offset is taken before the header is appended, so it points at the header's first byte.
  Entry e{std::string(name), static_cast<std::uint32_t>(libdeflate_crc32(0, data.data(), data.size())), data.size(), n,
          bytes_.size()};
  put32(bytes_, 0x04034b50);
  put16(bytes_, kVersion);
  put16(bytes_, 0);
  put16(bytes_, kDeflated);
  // The time is zero and the date constant, so the archive's bytes don't depend on when it was
  // made.
  put16(bytes_, 0);
  put16(bytes_, kDosDate);
  put32(bytes_, e.crc);
  put32(bytes_, e.compressedSize);
  put32(bytes_, e.size);
  put16(bytes_, e.name.size());
  put16(bytes_, 0);
  bytes_ += e.name;
  bytes_.append(deflated.data(), n);
  entries_.push_back(std::move(e));
}

// Changes nothing in the writer.
std::size_t ZipWriter::write(const std::string& path) const {
  std::string directory;
  for (const Entry& e : entries_) {
    put32(directory, 0x02014b50);
    put16(directory, kVersion);
    put16(directory, kVersion);
    put16(directory, 0);
    put16(directory, kDeflated);
    put16(directory, 0);
    put16(directory, kDosDate);
    put32(directory, e.crc);
    put32(directory, e.compressedSize);
    put32(directory, e.size);
    put16(directory, e.name.size());
    put16(directory, 0);  // extra
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, e.localHeader);
    directory += e.name;
  }
  std::string end;
  put32(end, 0x06054b50);
  put16(end, 0);
  put16(end, 0);
  put16(end, entries_.size());
  put16(end, entries_.size());
  put32(end, directory.size());
  // The directory follows the entries directly, so its offset is their total length.
  put32(end, bytes_.size());
  put16(end, 0);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path);
  const bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size() &&
                  std::fwrite(directory.data(), 1, directory.size(), f) == directory.size() &&
                  std::fwrite(end.data(), 1, end.size(), f) == end.size();
  // The file is closed even after a failed write, and a failing close counts too, since buffered
  // bytes may reach the disk only then.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
  return bytes_.size() + directory.size() + end.size();
}

}  // namespace genproject
