#include <zlib.h>

#include <algorithm>
#include <limits>

#include "zip/inflate.h"

namespace langexport {
namespace {

// zlib counts in 32 bits: larger buffers go through in pieces of this size.
constexpr std::size_t kStep = std::size_t{1} << 30;

uInt stepOf(std::size_t left) { return static_cast<uInt>(std::min(left, kStep)); }

}  // namespace

InflateStatus inflateExact(std::string_view compressed, char* out, std::size_t size) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return InflateStatus::BadData;
  const auto* in = reinterpret_cast<const Bytef*>(compressed.data());
  std::size_t inLeft = compressed.size();
  std::size_t outDone = 0;
  InflateStatus status = InflateStatus::BadData;
  // zlib refuses a null output even with no room asked for (an empty entry).
  Bytef none = 0;
  z.next_out = out != nullptr ? reinterpret_cast<Bytef*>(out) : &none;
  for (;;) {
    if (z.avail_in == 0 && inLeft > 0) {
      z.next_in = const_cast<Bytef*>(in);
      z.avail_in = stepOf(inLeft);
      in += z.avail_in;
      inLeft -= z.avail_in;
    }
    if (z.avail_out == 0 && outDone < size) {
      z.next_out = reinterpret_cast<Bytef*>(out + outDone);
      z.avail_out = stepOf(size - outDone);
      outDone += z.avail_out;
    }
    const std::size_t room = z.avail_out;
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      status = (outDone == size && z.avail_out == 0) ? InflateStatus::Ok : InflateStatus::Short;
      break;
    }
    if (result == Z_OK) continue;
    if (result == Z_BUF_ERROR) {
      // No room left while the stream goes on: it is longer than declared.
      if (room == 0 && outDone == size) status = InflateStatus::Long;
      else if (z.avail_in == 0 && inLeft == 0) status = InflateStatus::BadData;
      else continue;
      break;
    }
    break;  // Z_DATA_ERROR, Z_MEM_ERROR, Z_STREAM_ERROR
  }
  inflateEnd(&z);
  return status;
}

std::uint32_t zipCrc32(std::string_view bytes) { return zipCrc32Update(0, bytes); }

std::uint32_t zipCrc32Update(std::uint32_t from, std::string_view bytes) {
  uLong crc = from;
  const auto* at = reinterpret_cast<const Bytef*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    const uInt step = stepOf(left);
    crc = crc32(crc, at, step);
    at += step;
    left -= step;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace langexport
