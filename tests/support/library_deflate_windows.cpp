/*
 * Compresses the whole input with one zlib call, into a buffer sized by deflateBound so that a
 * single Z_FINISH can end the stream.
 */
#include <zlib.h>

#include "tests/support/library_deflate.h"

namespace langexport::testing {

std::string libraryDeflate(std::string_view bytes, int level) {
  z_stream z{};
  // Negative window bits select raw deflate, without the zlib header and checksum.
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace langexport::testing
