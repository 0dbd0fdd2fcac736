#pragma once
// The decoded subset of a workbook: worksheets with their names, rows in order,
// and in each row the cells with their text, Index and MergeAcross.
//
// Texts are views: into the bytes given to decodeWorkbook where the text stands
// there verbatim, else into the workbook's own text store. Keep both alive while reading.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_look.h"

namespace langexport {

// Index and MergeAcross are 32-bit: a column past a worksheet's last fails to decode, and a
// written number past 32 bits stands as the largest 32-bit one (clampedColumnNumber).
struct Cell {
  std::string_view value;        // character data of the cell's last Data child
  std::int32_t index = 0;        // 1-based Index attribute; 0 when absent or empty
  std::int32_t mergeAcross = 0;  // further columns the cell spans; 0 when absent or unreadable
  // Cells of the row just before this one that held no text and cost no record: this one's
  // ordinal is the previous stored cell's (or -1) plus one plus this.
  std::uint32_t droppedBefore = 0;
};

struct Row {
  const Cell* cellData = nullptr;  // into the workbook's cell chunks (or, for makeSheet, the sheet's cellStore)
  std::uint32_t cellCount = 0;
  // Excel's 1-based row number: the row's own Index when it has a usable one, else one
  // below the previous row of the worksheet (the first row: 1). Never past kMaxRows.
  std::int32_t number = 0;
  std::size_t position = 0;  // 0-based, in the order saved, rows without a record counted

  std::span<const Cell> cells() const { return {cellData, cellCount}; }
};

struct Sheet {
  std::string_view name;
  // Rows with a record, in ascending positions. A row that stores no cell and is numbered
  // one below the row before costs none when the decoding drops empty cells; read positions
  // through sheet_rows.h, never by an index into this.
  std::vector<Row> rows;
  std::size_t rowCount = 0;     // row positions, those without a record included
  std::vector<Cell> cellStore;  // makeSheet only: all cells of rows, back to back
  SheetLooks looks;             // kept sheets decoded with keepLooks only

  Sheet() = default;
  Sheet(Sheet&&) noexcept = default;
  Sheet& operator=(Sheet&&) noexcept = default;
  // A copy would keep spans into the original's cellStore.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
};

// Cells of decoded rows, a stretch of memory that never moves; a row's cells stand in one.
struct CellChunk {
  std::unique_ptr<Cell[]> cells;
  std::size_t size = 0;
};

struct Workbook {
  std::vector<Sheet> sheets;
  // The rows' cells. Decoding into a Workbook again fills the same chunks anew, so their
  // memory is paged in once however many workbooks pass through it.
  std::vector<CellChunk> cellChunks;
  // Texts that had to be rewritten (references, carriage returns); chunks never move.
  std::vector<std::unique_ptr<char[]>> textStore;
  std::size_t textStoreUsed = 0;  // bytes taken in textStore.back()
  // Bytes held for texts that cells share (an .xlsx's shared strings: the part kept whole in
  // textStore, or a large one's items copied there, and their index), beside the kept cells'
  // texts in what the workbook keeps (kept_content.h).
  std::size_t sharedTextBytes = 0;

  Workbook() = default;
  Workbook(Workbook&&) noexcept = default;
  Workbook& operator=(Workbook&&) noexcept = default;
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
};

// A number read for Index or MergeAcross, as Cell holds it.
inline std::int32_t clampedColumnNumber(std::int64_t n) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(n > kMax ? kMax : n < kMin ? kMin : n);
}

// Builds a sheet from rows of cells, numbered 1, 2, ..., pointing each Row at the sheet's
// own cellStore (decoded sheets keep theirs in the workbook's cell chunks).
// Texts are not copied: `name` and the cell values must outlive the sheet.
Sheet makeSheet(std::string_view name, const std::vector<std::vector<Cell>>& rows);

// Copies `text` into the workbook's text store and returns the copy, which stays put as long
// as the workbook lives (moves included).
std::string_view keepText(Workbook& excel, std::string_view text);

// Makes `storage` part of the workbook's text store, so that texts viewing it live as long as
// the workbook (a zipped workbook's shared strings part, whose texts are mostly used as they stand).
void keepStorage(Workbook& excel, std::unique_ptr<char[]> storage);

}  // namespace langexport
