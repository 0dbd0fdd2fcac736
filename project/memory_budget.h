#pragma once
// The one memory budget of a run, of `check` and of each `watch` export: a constant plus a
// fixed multiple of the largest workbook's kept content (workbook/kept_content.h), plus for
// the check its index of 8 bytes a data row. The pipeline's admission of workbooks is
// derived from the constant, so that the number of loaders never raises the budget.
#include <cstdint>

namespace langexport {

inline constexpr std::uint64_t kMiBytes = std::uint64_t{1} << 20;

// What any run may hold beside its largest workbook: the program, the mapping workbook, the
// tables being written, and the workbooks in flight. The largest measured beside no kept
// content: 122 MiB, a workbook listing 160,000 worksheets (its sheet list and relationships).
inline constexpr std::uint64_t kBudgetBaseBytes = 128 * kMiBytes;
// How many bytes of memory a byte of the largest workbook's kept content may take: its bytes
// as read or inflated, its records, and the loader's buffers around them.
inline constexpr std::uint64_t kBudgetPerKeptByte = 4;
// The check's index of the keys it has seen, a data row.
inline constexpr std::uint64_t kCheckBytesPerDataRow = 8;

// What the workbooks in flight in the pipeline are estimated to cost together at most
// (project/load_estimate.h), and what its slots may keep between workbooks: a third of the
// constant each, the rest left to the program, the mapping workbook and the tables.
inline constexpr std::uint64_t kInFlightBytes = kBudgetBaseBytes / 3;

// The budget for a run whose largest workbook keeps `largestKept` bytes and, for the check,
// reads `checkDataRows` data rows (0 for the export).
inline constexpr std::uint64_t memoryBudgetBytes(std::uint64_t largestKept, std::uint64_t checkDataRows = 0) {
  return kBudgetBaseBytes + kBudgetPerKeptByte * largestKept + kCheckBytesPerDataRow * checkDataRows;
}

}  // namespace langexport
