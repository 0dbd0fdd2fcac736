/*
 * Compresses the whole input in one libdeflate call into a buffer of the library's worst-case
 * size, then trims that buffer to the bytes written.
 */
#include <libdeflate.h>

#include <memory>

#include "tests/support/library_deflate.h"

namespace langexport::testing {
namespace {

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::string libraryDeflate(std::string_view bytes, int level) {
  const std::unique_ptr<libdeflate_compressor, FreeCompressor> c(libdeflate_alloc_compressor(level));
  if (!c) return {};
  // With room for the worst case, the call below cannot fail for lack of space.
  std::string out(libdeflate_deflate_compress_bound(c.get(), bytes.size()), '\0');
  const std::size_t size = libdeflate_deflate_compress(c.get(), bytes.data(), bytes.size(), out.data(), out.size());
  out.resize(size);
  return out;
}

}  // namespace langexport::testing
