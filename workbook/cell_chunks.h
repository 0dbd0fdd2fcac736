#pragma once
// Where decoders put a workbook's cells: its cell chunks, filled in turn and reused from one
// decoding into the workbook to the next, each row's cells side by side in one chunk. Both
// formats' decoders store cells only through these.
#include <cstddef>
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
};

// Makes room for more cells than the chunk being filled has left: the next chunk of `chunks`
// (reused, else new), with the current row's cells so far moved to its start.
void nextCellChunk(std::vector<CellChunk>& chunks, CellChunkFill& fill);

// A row begins: its cells follow from here.
inline void startChunkRow(CellChunkFill& fill) { fill.rowStart = fill.cellEnd; }

// Room for one more cell of the current row.
inline Cell* chunkCellRoom(std::vector<CellChunk>& chunks, CellChunkFill& fill) {
  if (fill.cellEnd == fill.chunkEnd) nextCellChunk(chunks, fill);
  return fill.cellEnd++;
}

// The current row ends: its last cells that hold no text and span no further columns cost
// no record (no later cell of the row needs them for its column). The first `keep` of its cells
// stay whatever they hold (the caller's: up to the last one a look was noted for).
inline void dropEmptyRowEnd(CellChunkFill& fill, std::size_t keep) {
  Cell* const floor = fill.rowStart + keep;
  Cell* end = fill.cellEnd;
  while (end > floor && end[-1].value.empty() && end[-1].mergeAcross <= 0) --end;
  fill.cellEnd = end;
}

// How many first cells of the row at `position` stay when its empty end is dropped: up to
// the last one a look was noted for, which the check finds by its ordinal.
inline std::size_t cellsThroughLastLook(const SheetLooks& looks, std::size_t position) {
  return !looks.cells.empty() && looks.cells.back().row == position ? looks.cells.back().cell + 1 : 0;
}

// The current row's cells so far.
inline std::size_t chunkRowSize(const CellChunkFill& fill) {
  return static_cast<std::size_t>(fill.cellEnd - fill.rowStart);
}

}  // namespace langexport
