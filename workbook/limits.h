#pragma once
// The size of Excel's own worksheet: rows and columns past it are not a worksheet's, in
// either format, and a file that reaches past it fails to decode there.
#include <cstdint>
#include <string>

namespace langexport {

inline constexpr std::int64_t kMaxRows = 1048576;   // the last row Excel has, 1-based
inline constexpr std::int64_t kMaxColumns = 16384;  // the last column, XFD, 1-based

// The failure reasons at a row or a cell past them: `number` is the row's 1-based number,
// `column` the cell's 1-based column.
inline std::string rowPastLastReason(std::int64_t number) {
  return "row " + std::to_string(number) + " is past a worksheet's last row (1048576)";
}
inline std::string columnPastLastReason(std::int64_t column) {
  return "column " + std::to_string(column) + " is past a worksheet's last column (16384, XFD)";
}

}  // namespace langexport
