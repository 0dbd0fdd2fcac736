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

// The current row's cells so far.
inline std::size_t chunkRowSize(const CellChunkFill& fill) {
  return static_cast<std::size_t>(fill.cellEnd - fill.rowStart);
}

}  // namespace langexport
