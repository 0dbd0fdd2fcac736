/*
 * Inflates a whole stream in one libdeflate call into a buffer of the declared size and turns the
 * library's result into an InflateStatus; the CRC functions pass straight through to the same
 * library.
 */
#include <libdeflate.h>

#include <memory>

#include "zip/inflate.h"

namespace langexport {
namespace {

struct FreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

InflateStatus inflateExact(std::string_view compressed, char* out, std::size_t size) {
  // One per call: a few kilobytes, and loader threads never share one.
  const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
  if (!d) return InflateStatus::BadData;
  std::size_t produced = 0;
  switch (libdeflate_deflate_decompress(d.get(), compressed.data(), compressed.size(), out, size, &produced)) {
    case LIBDEFLATE_SUCCESS:
      // Because `produced` is passed, libdeflate counts a stream that ends early as success, so
      // this comparison is what detects Short, as with 90 bytes out for a size of 100.
      return produced == size ? InflateStatus::Ok : InflateStatus::Short;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      return InflateStatus::Long;
    default:
      return InflateStatus::BadData;
  }
}

std::uint32_t zipCrc32(std::string_view bytes) { return zipCrc32Update(0, bytes); }

std::uint32_t zipCrc32Update(std::uint32_t crc, std::string_view bytes) {
  return static_cast<std::uint32_t>(libdeflate_crc32(crc, bytes.data(), bytes.size()));
}

}  // namespace langexport
