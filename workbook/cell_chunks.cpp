#include "workbook/cell_chunks.h"

#include <algorithm>
#include <memory>

namespace langexport {

void nextCellChunk(std::vector<CellChunk>& chunks, CellChunkFill& fill) {
  const std::size_t rowCells = chunkRowSize(fill);
  // A row never spans two chunks, so that its cells are one span; one longer than a chunk
  // gets a chunk of its own size and more.
  const std::size_t least = rowCells + 1;
  if (fill.chunksUsed == chunks.size()) chunks.emplace_back();
  CellChunk& chunk = chunks[fill.chunksUsed++];
  if (chunk.size < least) {
    chunk.size = std::max(kCellChunkCells, 2 * least);
    chunk.cells = std::make_unique<Cell[]>(chunk.size);
  }
  Cell* start = chunk.cells.get();
  std::copy(fill.rowStart, fill.cellEnd, start);
  fill.rowStart = start;
  fill.cellEnd = start + rowCells;
  fill.chunkEnd = start + chunk.size;
}

}  // namespace langexport
