#pragma once
// Where decoders put a workbook's cells: its cell chunks, filled in turn and reused from one
// decoding into the workbook to the next, each row's cells side by side in one chunk. Both
// formats' decoders store cells only through these.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "workbook/workbook.h"

namespace langexport {

// Cells in a chunk, unless one row alone needs more.
inline constexpr std::size_t kCellChunkCells = 16 * 1024;

// How far a decoding has filled the workbook's chunks. Changed only by the operations below.
struct CellChunkFill {
  std::size_t chunksUsed = 0;  // chunks holding this workbook's cells (the last one filling)
  Cell* cellEnd = nullptr;     // where the next cell goes in the chunk being filled
  Cell* chunkEnd = nullptr;    // that chunk's end
  Cell* rowStart = nullptr;    // first cell of the current row
  std::uint32_t dropped = 0;   // cells of the current row that cost no record since its last stored one
};

// Makes room for more cells than the chunk being filled has left: the next chunk of `chunks`
// (reused, else new), with the current row's cells so far moved to its start.
void nextCellChunk(std::vector<CellChunk>& chunks, CellChunkFill& fill);

// A row begins: its cells follow from here.
inline void startChunkRow(CellChunkFill& fill) {
  fill.rowStart = fill.cellEnd;
  fill.dropped = 0;
}

// Room for one more cell of the current row.
inline Cell* chunkCellRoom(std::vector<CellChunk>& chunks, CellChunkFill& fill) {
  if (fill.cellEnd == fill.chunkEnd) nextCellChunk(chunks, fill);
  return fill.cellEnd++;
}

// The current row's cells so far.
inline std::size_t chunkRowSize(const CellChunkFill& fill) {
  return static_cast<std::size_t>(fill.cellEnd - fill.rowStart);
}

// Whether a cell may cost no record when empty cells are dropped: it holds no text and spans
// no further columns (the cells after it take their columns from its ordinal and Index alone,
// which storeChunkCell carries), and no look was noted for it (`looked`: the check finds a
// look's cell by its ordinal).
inline bool mayDropCell(const Cell& cell, bool looked) { return cell.value.empty() && cell.mergeAcross <= 0 && !looked; }

// The cell joins the current row without a record: its ordinal is carried to the next cell
// stored. False when the carry is full, and the cell must be stored after all.
inline bool dropChunkCell(CellChunkFill& fill) {
  if (fill.dropped == std::numeric_limits<std::uint32_t>::max()) return false;
  ++fill.dropped;
  return true;
}

// `count` cells join the current row without a record, as many dropChunkCell calls. False, with
// nothing changed, when the carry cannot hold them all.
inline bool dropChunkCells(CellChunkFill& fill, std::uint32_t count) {
  if (std::numeric_limits<std::uint32_t>::max() - fill.dropped < count) return false;
  fill.dropped += count;
  return true;
}

// Whether a cell holding `value` is stored as it stands (chunkCellRoom), with nothing more
// asked: it holds text, and no cell before it in the row went without a record. Most cells;
// the others go through storeChunkCell. Both decoders store cells only so.
inline bool storedAsItStands(const CellChunkFill& fill, std::string_view value) { return !value.empty() && fill.dropped == 0; }

// Stores `cell`, at 0-based `column` of the current row, or with `dropEmpty` counts it without a
// record when it may cost none. A cell stored after cells without a record carries how many,
// and its column as its Index (theirs may have moved it), so that its ordinal and column, and
// those of the cells after it, read as when all stand.
inline void storeChunkCell(std::vector<CellChunk>& chunks, CellChunkFill& fill, const Cell& cell, bool looked,
                           bool dropEmpty, std::int64_t column) {
  if (dropEmpty && mayDropCell(cell, looked) && dropChunkCell(fill)) return;
  Cell* stored = chunkCellRoom(chunks, fill);
  *stored = cell;
  if (fill.dropped == 0) return;
  stored->droppedBefore = fill.dropped;
  if (stored->index <= 0) stored->index = static_cast<std::int32_t>(column + 1);
  fill.dropped = 0;
}

// The current row, at `position` of its sheet and numbered `number`, ends; `previousNumber`
// is the row before's (0 for a sheet's first). Its record joins `rows` unless `dropEmpty` and
// it may go without: no cell stored, and numbered one below the row before, so that its number
// follows from its position (rowAt).
inline void closeChunkRow(std::vector<Row>& rows, const CellChunkFill& fill, std::size_t position, std::int64_t number,
                          std::int64_t previousNumber, bool dropEmpty) {
  const std::size_t size = chunkRowSize(fill);
  if (dropEmpty && size == 0 && number == previousNumber + 1) return;
  rows.push_back(Row{fill.rowStart, static_cast<std::uint32_t>(size), static_cast<std::int32_t>(number), position});
}

// `count` rows that hold no cell follow the current row, closed: at positions on from
// `position`, numbered on from `number`, each one more than the row before. As closeChunkRow
// for each of them, which with `dropEmpty` stores none.
inline void closeEmptyChunkRows(std::vector<Row>& rows, CellChunkFill& fill, std::size_t position, std::int64_t number,
                                std::size_t count, bool dropEmpty) {
  startChunkRow(fill);
  if (dropEmpty) return;
  for (std::size_t k = 0; k < count; ++k) {
    rows.push_back(Row{fill.rowStart, 0, static_cast<std::int32_t>(number + static_cast<std::int64_t>(k)), position + k});
  }
}

}  // namespace langexport
