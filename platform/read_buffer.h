#pragma once
// Sizing the reused read buffer, shared by the POSIX and Windows file code.
#include <cstddef>
#include <string>

namespace langexport {

// Sets the size of `out` for a read to overwrite, skipping the zero fill where the
// library allows it. Without that, only bytes beyond the old size are filled: a buffer
// reused for file after file is filled once, up to the largest file, not once per file.
inline void setUninitializedSize(std::string& out, std::size_t size) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  out.resize_and_overwrite(size, [](char*, std::size_t n) { return n; });
#else
  out.resize(size);
#endif
}

}  // namespace langexport
