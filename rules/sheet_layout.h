#pragma once
// Where things stand in a data worksheet, for the export and the check alike: rows counted
// in the order saved, from 0 (what the export reads), and the Excel rows they are meant to be
// (those of a worksheet from which Excel left no blank row out).
#include <cstddef>
#include <cstdint>

namespace langexport {

inline constexpr std::size_t kTitlePosition = 0;
inline constexpr std::size_t kHeaderPosition = 1;     // the key and value headers
inline constexpr std::size_t kTypePosition = 2;
inline constexpr std::size_t kFirstDataPosition = 3;  // every row from here on is data

inline constexpr std::int64_t kHeaderExcelRow = 2;
inline constexpr std::int64_t kFirstDataExcelRow = 4;

}  // namespace langexport
