#pragma once
// Cell addresses as Excel shows them.
#include <cstdint>
#include <string>

namespace langexport {

// The column letters of a 0-based column position: 0 A, 25 Z, 26 AA, 701 ZZ, 702 AAA,
// 16383 XFD. Any non-negative position has letters (int64 max has 14); a negative one gives "".
std::string columnLetters(std::int64_t position);

// Column letters followed by the 1-based Excel row, e.g. (0, 15) -> "A15".
std::string cellAddress(std::int64_t position, std::int64_t row);

}  // namespace langexport
