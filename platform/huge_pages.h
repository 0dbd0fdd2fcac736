#pragma once
// Fresh memory is paged in on first touch, one fault per 4 KiB page; on the benchmark's
// Linux machine each fault costs about 10 µs, as much as decoding a few kilobytes. A large
// buffer that is filled at once (a workbook's bytes) is better paged in 2 MiB at a time.
#include <cstddef>

namespace langexport {

// The size of a huge page, the boundary that storage meant to take them starts on.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the system to back the 2 MiB-aligned part of [data, data + bytes) with huge pages
// where it offers them. Advice only: nothing changes for the caller, and on systems
// without it (Windows, where large pages need a privilege designers lack) it does nothing.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace langexport
