/*
 * Parses a ZIP archive held in memory and extracts single entries from it. openZip finds the end
 * record, follows it to the central directory and fills the entry list and the name index that
 * findEntry searches, so it must succeed before lookups. readEntry then takes one entry through
 * entryPacked, which settles the limits and bounds, into storage from freshStorage, and compares
 * the CRC last. The archive's bytes are viewed, not copied, so they have to stay in place
 * throughout. Failures travel back as ZipFailure values.
 */
#include "zip/zip_archive.h"

#include <cstdint>
#include <cstring>

#include "platform/huge_pages.h"
#include "zip/entry_index.h"
#include "zip/inflate.h"

namespace langexport {
namespace {

// A part of a few MiB is inflated into fresh memory at once: paged in 2 MiB at a time (see
// huge_pages.h) it costs a few faults instead of one every 4 KiB. Such storage is taken one
// huge page larger than asked, which is never touched, so that its bytes start on a boundary.
constexpr std::size_t kHugePagesFrom = 2 * kHugePageBytes;

// Hands ownership to `storage` and returns where the usable bytes begin, which for large sizes can
// lie past storage.get(), so callers need both. The bytes are uninitialised. Size 0 still gets one
// byte, so the result points at real storage.
char* freshStorage(std::size_t size, std::unique_ptr<char[]>& storage) {
  if (size < kHugePagesFrom) {
    storage = std::make_unique_for_overwrite<char[]>(size == 0 ? 1 : size);
    return storage.get();
  }
  storage = std::make_unique_for_overwrite<char[]>(size + kHugePageBytes);
  const auto start = reinterpret_cast<std::uintptr_t>(storage.get());
  // Moves up to the next huge page boundary. An address 16 bytes past one moves by kHugePageBytes
  // - 16; an address already on one gives kHugePageBytes, which the outer remainder turns into 0.
  // The shift stays below the extra page allocated, so `size` bytes still fit.
  char* const data = storage.get() + ((kHugePageBytes - start % kHugePageBytes) % kHugePageBytes);
  adviseHugePages(data, size);
  return data;
}

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// These sizes cover only the fixed part of each record; names, extra fields and comments follow it
// and are counted separately.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Little-endian fields at a checked place.
std::uint64_t le(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  // Runs from the highest byte down, so bytes 34 12 (hex) give 0x12, then 0x1234. The cast to
  // unsigned char keeps bytes of 0x80 and above from being sign-extended over the rest of the
  // value.
  for (int k = width - 1; k >= 0; --k) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}
std::uint16_t le16(std::string_view b, std::size_t at) { return static_cast<std::uint16_t>(le(b, at, 2)); }
std::uint32_t le32(std::string_view b, std::size_t at) { return static_cast<std::uint32_t>(le(b, at, 4)); }
std::uint64_t le64(std::string_view b, std::size_t at) { return le(b, at, 8); }

ZipFailure fail(std::string entry, std::string reason) { return ZipFailure{true, std::move(entry), std::move(reason)}; }

// The end record: the last signature whose comment reaches the archive's end exactly.
bool findEnd(std::string_view bytes, std::size_t& at) {
  if (bytes.size() < kEndSize) return false;
  // The comment's length is a 16-bit field, so the record can start at most 0xFFFF bytes before
  // its latest possible place, and the search needs to go no further back.
  const std::size_t lowest = bytes.size() - kEndSize > 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
  // The test compares before it decrements, so the body sees k from size - 22 down to `lowest`
  // inclusive, even when that is 0. In a 100-byte archive without a comment the first try is k =
  // 78, and 78 + 22 + 0 = 100 matches.
  for (std::size_t k = bytes.size() - kEndSize + 1; k-- > lowest;) {
    if (le32(bytes, k) == kEndSignature && k + kEndSize + le16(bytes, k + 20) == bytes.size()) {
      at = k;
      return true;
    }
  }
  return false;
}

// ZIP64's extra field fills in, in this order, the fields the directory wrote as all ones.
bool readZip64Extra(std::string_view extra, ZipEntry& entry, bool wideSize, bool wideCompressed, bool wideOffset) {
  for (std::size_t k = 0; k + 4 <= extra.size();) {
    const std::uint16_t id = le16(extra, k);
    const std::size_t length = le16(extra, k + 2);
    // Checked before the block is used or skipped, so a length running past the extra field fails
    // instead of reading into what follows.
    if (k + 4 + length > extra.size()) return false;
    if (id == 0x0001) {
      std::size_t at = k + 4;
      const std::size_t end = at + length;
      for (auto [wide, field] : {std::pair{wideSize, &entry.size}, std::pair{wideCompressed, &entry.compressedSize},
                                 std::pair{wideOffset, &entry.localHeader}}) {
        // A field that was not all ones takes no room in the block. With only size and offset
        // wide, size is read at k + 4 and the offset at k + 12.
        if (!wide) continue;
        if (at + 8 > end) return false;
        *field = le64(extra, at);
        at += 8;
      }
      return true;
    }
    k += 4 + length;
  }
  // Without a ZIP64 block the entry is good only if none of its fields needed one.
  return !(wideSize || wideCompressed || wideOffset);
}

}  // namespace

ZipFailure openZip(std::string_view bytes, ZipArchive& out) {
  out.bytes = bytes;
  out.entries.clear();
  std::size_t end = 0;
  if (!findEnd(bytes, end)) return fail("", "the zip archive has no end record (the file is cut short or damaged)");
  std::uint64_t count = le16(bytes, end + 10);
  std::uint64_t directorySize = le32(bytes, end + 12);
  std::uint64_t directory = le32(bytes, end + 16);
  // One field at its maximum is enough to look for the ZIP64 records. If no locator sits right
  // before the end record, the values are taken literally, so an archive of exactly 65535 entries
  // still opens.
  const bool wide = count == 0xFFFF || directorySize == 0xFFFFFFFF || directory == 0xFFFFFFFF;
  if (wide && end >= kLocatorSize && le32(bytes, end - kLocatorSize) == kEnd64LocatorSignature) {
    const std::uint64_t end64 = le64(bytes, end - kLocatorSize + 8);
    // The offset is compared with the size first so that the unsigned subtraction cannot wrap;
    // only then is the signature read.
    if (end64 > bytes.size() || bytes.size() - end64 < kEnd64Size || le32(bytes, end64) != kEnd64Signature) {
      return fail("", "the zip archive's ZIP64 end record is damaged");
    }
    count = le64(bytes, end64 + 32);
    directorySize = le64(bytes, end64 + 40);
    directory = le64(bytes, end64 + 48);
  }
  // Written as a subtraction because directory + directorySize could overflow with 64-bit values
  // from the file. Once this passes, directoryEnd below is at most bytes.size().
  if (directory > bytes.size() || bytes.size() - directory < directorySize) {
    return fail("", "the zip archive's central directory lies outside the file (the file is cut short or damaged)");
  }
  // Each record takes 46 bytes at least: a count beyond that is a lie, not a reason to reserve.
  if (count > directorySize / kCentralSize) return fail("", "the zip archive's central directory is damaged");
  out.entries.reserve(count);
  std::size_t at = directory;
  const std::size_t directoryEnd = directory + directorySize;
  for (std::uint64_t k = 0; k < count; ++k) {
    // `at` never passes directoryEnd, because the length check further down covers each whole
    // record before `at` advances; this subtraction therefore cannot wrap.
    if (directoryEnd - at < kCentralSize || le32(bytes, at) != kCentralSignature) {
      return fail("", "the zip archive's central directory is damaged");
    }
    ZipEntry entry;
    entry.flags = le16(bytes, at + 8);
    entry.method = le16(bytes, at + 10);
    entry.crc = le32(bytes, at + 16);
    entry.compressedSize = le32(bytes, at + 20);
    entry.size = le32(bytes, at + 24);
    const std::size_t nameLength = le16(bytes, at + 28);
    const std::size_t extraLength = le16(bytes, at + 30);
    const std::size_t commentLength = le16(bytes, at + 32);
    entry.localHeader = le32(bytes, at + 42);
    if (directoryEnd - at - kCentralSize < nameLength + extraLength + commentLength) {
      return fail("", "the zip archive's central directory is damaged");
    }
    entry.name.assign(bytes.substr(at + kCentralSize, nameLength));
    // Done before the index is built, so lookups written with '/' also find entries stored with
    // '\'.
    for (char& c : entry.name) {
      if (c == '\\') c = '/';
    }
    // Runs while the 32-bit values are still in place: the all-ones tests are evaluated before the
    // call, which then overwrites those fields with the 64-bit ones.
    if (!readZip64Extra(bytes.substr(at + kCentralSize + nameLength, extraLength), entry, entry.size == 0xFFFFFFFF,
                        entry.compressedSize == 0xFFFFFFFF, entry.localHeader == 0xFFFFFFFF)) {
      return fail(entry.name, "its ZIP64 sizes are missing or damaged");
    }
    out.entries.push_back(std::move(entry));
    at += kCentralSize + nameLength + extraLength + commentLength;
  }
  if (ZipFailure apart = checkEntriesApart(bytes, out.entries); !apart.ok()) return apart;
  // The index stores positions in `entries`, so it is built once the list is complete; reordering
  // or removing entries afterwards would make it point at the wrong ones.
  out.byName = entriesByName(out.entries);
  return {};
}

// The result points into archive.entries, so opening another archive into the same ZipArchive
// invalidates it.
const ZipEntry* findEntry(const ZipArchive& archive, std::string_view name) {
  return findByName(archive.entries, archive.byName, name);
}

bool entryDataOffset(std::string_view bytes, const ZipEntry& entry, std::uint64_t& data) {
  const std::uint64_t local = entry.localHeader;
  if (local > bytes.size() || bytes.size() - local < kLocalSize || le32(bytes, local) != kLocalSignature) return false;
  // The name and extra lengths come from the local header, since its extra field may differ in
  // length from the directory's copy. The sum can land past the end of the bytes; entryPacked
  // checks that before using it.
  data = local + kLocalSize + le16(bytes, local + 26) + le16(bytes, local + 28);
  return true;
}

ZipFailure entryPacked(const ZipArchive& archive, const ZipEntry& entry, std::string_view& packed) {
  const std::string_view bytes = archive.bytes;
  if (entry.flags & 1) return fail(entry.name, "the entry is encrypted");
  if (entry.method != 0 && entry.method != 8) {
    return fail(entry.name, "the entry uses compression method " + std::to_string(entry.method) +
                                ", which is not supported (only stored and deflated)");
  }
  if (entry.size > kMaxEntrySize) return fail(entry.name, "the entry declares more than 1 GiB; refused");
  // Bounding compressedSize first keeps the product from overflowing; at or above that bound the
  // ratio could not be exceeded anyway, as size is already capped at the same figure. Ten
  // compressed bytes may declare up to 10320, and zero compressed bytes nothing but zero.
  if (entry.method == 8 && entry.compressedSize < kMaxEntrySize && entry.size > kMaxInflateRatio * entry.compressedSize) {
    return fail(entry.name, "the entry declares over 1032 times its compressed size (a zip bomb?); refused");
  }
  // readEntry copies `size` bytes out of a view of compressedSize bytes, so for stored entries the
  // two must be equal.
  if (entry.method == 0 && entry.size != entry.compressedSize) {
    return fail(entry.name, "the stored entry's two sizes differ");
  }
  std::uint64_t data = 0;
  if (!entryDataOffset(bytes, entry, data)) {
    return fail(entry.name, "the entry's local header is missing (the file is cut short or damaged)");
  }
  if (data > bytes.size() || bytes.size() - data < entry.compressedSize) {
    return fail(entry.name, "the entry's bytes end before its declared size (the file is cut short)");
  }
  packed = bytes.substr(data, entry.compressedSize);
  return {};
}

ZipFailure inflateFailure(const ZipEntry& entry, InflateStatus status) {
  switch (status) {
    case InflateStatus::Ok:
      break;
    case InflateStatus::Short:
      return fail(entry.name, "the entry inflates to less than its declared size");
    case InflateStatus::Long:
      return fail(entry.name, "the entry inflates past its declared size");
    case InflateStatus::BadData:
      return fail(entry.name, "the entry's compressed bytes are damaged");
  }
  return {};
}

ZipFailure crcFailure(const ZipEntry& entry) { return fail(entry.name, "the entry's CRC does not match its bytes"); }

ZipFailure readEntry(const ZipArchive& archive, const ZipEntry& entry, ZipBytes& out) {
  // Emptied first and filled only after the CRC matches, so a failed read leaves `out` empty
  // rather than holding old or partial bytes.
  out.storage.reset();
  out.data = nullptr;
  out.size = 0;
  std::string_view packed;
  if (ZipFailure refused = entryPacked(archive, entry, packed); !refused.ok()) return refused;
  // entryPacked has capped the size at 1 GiB, so the cast loses nothing.
  const std::size_t size = static_cast<std::size_t>(entry.size);
  std::unique_ptr<char[]> storage;
  char* const into = freshStorage(size, storage);
  if (entry.method == 0) {
    if (size > 0) std::memcpy(into, packed.data(), size);
  } else if (const InflateStatus status = inflateExact(packed, into, size); status != InflateStatus::Ok) {
    return inflateFailure(entry, status);
  }
  // Taken over the final bytes, so stored and deflated entries are checked alike.
  if (zipCrc32({into, size}) != entry.crc) return crcFailure(entry);
  // Moving the unique_ptr leaves the allocation where it is, so `into` still points inside it.
  out.storage = std::move(storage);
  out.data = into;
  out.size = size;
  return {};
}

}  // namespace langexport
