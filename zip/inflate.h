#pragma once
// The one call into a deflate library (and its CRC). The Linux build links libdeflate, the Windows build
// zlib (inflate_libdeflate.cpp, inflate_zlib.cpp); nothing else differs between them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace langexport {

enum class InflateStatus {
  Ok,        // exactly `size` bytes came out and the stream ended there
  Short,     // the stream ended before `size` bytes
  Long,      // the stream goes on past `size` bytes (stopped there: no more is produced)
  BadData,   // not a deflate stream, or one cut short
};

// Inflates the raw deflate stream `compressed` into out[0, size). Never writes past `size`
// and never produces more than `size` bytes, so its time and memory are bounded by `size`.
InflateStatus inflateExact(std::string_view compressed, char* out, std::size_t size);

// The CRC-32 that a zip archive keeps for each entry.
std::uint32_t zipCrc32(std::string_view bytes);
// The same CRC taken a piece at a time: `crc` is the CRC of the bytes before `bytes` (0 for
// none), so zipCrc32Update(zipCrc32(a), b) == zipCrc32(a + b).
std::uint32_t zipCrc32Update(std::uint32_t crc, std::string_view bytes);

}  // namespace langexport
