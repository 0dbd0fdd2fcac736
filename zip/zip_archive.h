#pragma once
// A zip archive held in memory: its central directory, and each entry's bytes inflated on
// request, checked against the sizes and CRC the directory declares. Nothing is trusted:
// an entry is refused before inflating when its declared size is over kMaxEntrySize or over
// kMaxInflateRatio times its compressed size, so no archive costs unbounded memory or time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zip/inflate.h"

namespace langexport {

inline constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;
// Deflate's own limit is about 1032 to 1: anything above it cannot be a deflate stream.
inline constexpr std::uint64_t kMaxInflateRatio = 1032;

struct ZipEntry {
  std::string name;             // as stored, with '\' read as '/'
  std::uint16_t flags = 0;
  std::uint16_t method = 0;     // 0 stored, 8 deflated; others are refused when read
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;       // declared inflated size
  std::uint64_t localHeader = 0;  // offset of the entry's local header
};

// What a reading failure says; `entry` is the entry's name, empty for the archive itself.
struct ZipFailure {
  bool failed = false;
  std::string entry;
  std::string reason;
  bool ok() const { return !failed; }
};

struct ZipArchive {
  std::string_view bytes;  // the whole archive; must outlive the ZipArchive
  std::vector<ZipEntry> entries;  // in central directory order
  std::vector<std::uint32_t> byName;  // places in `entries` by name (zip/entry_index.h), set by openZip
};

// An entry's inflated bytes, in storage of their own (not zero-filled first); they start at
// `data`, inside `storage`, which owns them.
struct ZipBytes {
  std::unique_ptr<char[]> storage;
  char* data = nullptr;
  std::size_t size = 0;
  std::string_view view() const { return {data, size}; }
};

// Reads the central directory of `bytes` (ZIP64 included). Entries whose bytes overlap are a
// damaged archive.
ZipFailure openZip(std::string_view bytes, ZipArchive& out);

// The entry named `name`, compared without regard to ASCII case (writers differ in it);
// nullptr when there is none; the first in directory order when several are. Lives as long as
// `archive`. Log time in the number of entries.
const ZipEntry* findEntry(const ZipArchive& archive, std::string_view name);

// Where `entry`'s bytes begin in `archive`: right after its local header. False when that
// header is not there (outside the bytes, or without its signature).
bool entryDataOffset(std::string_view archive, const ZipEntry& entry, std::uint64_t& data);

// Inflates `entry` into `out`, replacing what it held. Fails on an unsupported method, an
// encrypted entry, sizes over the limits, bytes outside the archive, a stream that gives any
// other size than declared, or a CRC that does not match.
ZipFailure readEntry(const ZipArchive& archive, const ZipEntry& entry, ZipBytes& out);

// The checks readEntry makes before inflating (method, encryption, the size limits, the local
// header, bytes inside the archive); when they pass, `packed` is the entry's compressed bytes,
// inside `archive.bytes`.
ZipFailure entryPacked(const ZipArchive& archive, const ZipEntry& entry, std::string_view& packed);
// readEntry's words for an inflate of `entry` that ended other than Ok (nothing failed for Ok),
// and for bytes whose CRC is not the declared one.
ZipFailure inflateFailure(const ZipEntry& entry, InflateStatus status);
ZipFailure crcFailure(const ZipEntry& entry);

}  // namespace langexport
