#pragma once
// Raw deflate streams made by the deflate library the build links (libdeflate on Linux, zlib on
// Windows), for tests of a decoder of our own: the dynamic and fixed Huffman blocks a real
// writer makes, at the library's levels of effort.
#include <string>
#include <string_view>

namespace langexport::testing {

// `bytes` deflated at `level` (1 fastest to 9 smallest); empty when the library fails.
std::string libraryDeflate(std::string_view bytes, int level);

}  // namespace langexport::testing
