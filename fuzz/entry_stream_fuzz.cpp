// libFuzzer target for EntryStream: the input's first 4 bytes say how the entry is declared
// (bit 0 of the first: a wrong CRC; bit 1: stored, not deflated; bit 2: the size the stream
// truly inflates to; else the next three bytes: the declared size), the rest is the entry's
// compressed bytes. The entry read through the stream, in the
// plain way and ahead, in rooms of random sizes, must give what readEntry gives: the same bytes
// and the same failure. Where a stream is damaged, which of its faults a decoder meets first
// depends on how far past its end it reads, so there a verdict of damaged bytes from either
// side stands for any failure of the other; and a stream that uses a symbol the format
// reserves, which libdeflate reads, is damaged to our decoder (as to zlib). fuzz/stream_seeds.py writes seeds for it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/zip_writer.h"
#include "zip/deflate_decoder.h"
#include "zip/entry_stream.h"
#include "zip/inflate.h"
#include "zip/zip_archive.h"

namespace {

using namespace langexport;

void require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::string_view kDamaged = "the entry's compressed bytes are damaged";

struct Read {
  ZipFailure failure;
  std::string bytes;
};

Read streamed(const ZipArchive& zip, bool ahead, std::uint32_t seed) {
  EntryStream stream(zip, zip.entries[0], ahead);
  Read read;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t room = 1 + ((seed >> 8) & ((std::size_t{1} << ((seed >> 24) % 17)) - 1));
    const std::size_t given = stream.read(buffer.data(), room);
    require(given <= room);
    if (given == 0) break;
    read.bytes.append(buffer.data(), given);
    require(read.bytes.size() <= stream.size());
  }
  read.failure = stream.failure();
  return read;
}

bool refusedReservedSymbol(std::string_view packed, std::uint64_t size) {
  DeflateDecoder decoder(packed, size);
  std::vector<char> room(std::size_t{1} << 16);
  while (decoder.produce(room.data(), room.size()) > 0) {
  }
  return decoder.refusedReservedSymbol();
}

// The size `packed` inflates to, found by halving (the library says Short or Long of any other
// size), so that mutated streams are read whole; `otherwise` where it is no deflate stream.
std::uint64_t trueSize(std::string_view packed, std::uint64_t otherwise) {
  std::uint64_t low = 0;
  std::uint64_t high = std::min<std::uint64_t>(1032 * packed.size(), std::uint64_t{1} << 24);
  const std::unique_ptr<char[]> out = std::make_unique<char[]>(high + 1);
  while (low <= high) {
    const std::uint64_t middle = low + (high - low) / 2;
    switch (inflateExact(packed, out.get(), middle)) {
      case InflateStatus::Ok:
        return middle;
      case InflateStatus::Short:
        if (middle == 0) return otherwise;
        high = middle - 1;
        break;
      case InflateStatus::Long:
        low = middle + 1;
        break;
      case InflateStatus::BadData:
        return otherwise;
    }
  }
  return otherwise;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string_view packed(reinterpret_cast<const char*>(data) + 4, size - 4);
  const bool wrongCrc = data[0] & 1;
  const bool stored = data[0] & 2;
  std::uint64_t declared = data[1] | (data[2] << 8) | (std::uint64_t{data[3]} << 16);
  if (!stored && (data[0] & 4)) declared = trueSize(packed, declared);
  testkit::ZipItem item;
  item.name = "part";
  item.method = stored ? 0 : 8;
  item.bytes = stored ? std::string(packed) : std::string();
  item.deflated = stored ? std::nullopt : std::optional<std::string>(std::string(packed));
  item.declaredSize = stored ? packed.size() : declared;
  // The CRC of what the stream inflates to, when it does, so that the whole way is reached.
  std::uint32_t crc = zipCrc32(item.bytes);
  if (!stored && declared <= 1032 * packed.size()) {
    const std::unique_ptr<char[]> out = std::make_unique<char[]>(declared + 1);
    if (inflateExact(packed, out.get(), declared) == InflateStatus::Ok) crc = zipCrc32({out.get(), declared});
  }
  item.declaredCrc = wrongCrc ? crc ^ 1 : crc;
  const std::string archive = testkit::zipArchive({item});
  ZipArchive zip;
  require(openZip(archive, zip).ok());
  ZipBytes whole;
  const ZipFailure expected = readEntry(zip, zip.entries[0], whole);
  const std::uint32_t seed = static_cast<std::uint32_t>(declared * 2654435761u + size);
  for (const bool ahead : {false, true}) {
    const Read read = streamed(zip, ahead, seed);
    if (expected.ok() && !read.failure.ok()) {
      // The one known disagreement: libdeflate (the Linux build's readEntry) reads symbols the
      // format reserves; our decoder refuses them, as zlib does.
      require(read.failure.reason == kDamaged && refusedReservedSymbol(packed, declared));
      continue;
    }
    require(read.failure.ok() == expected.ok());
    if (expected.ok()) {
      require(read.bytes == whole.view());
      continue;
    }
    require(read.failure.entry == expected.entry && !read.failure.reason.empty());
    require(read.failure.reason == expected.reason || read.failure.reason == kDamaged || expected.reason == kDamaged);
  }
  return 0;
}
