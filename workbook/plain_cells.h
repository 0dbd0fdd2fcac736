#pragma once
// The decoder's fast path inside a row: cells written the way spreadsheets write nearly
// all of them, <Cell ...><Data ...>plain text</Data></Cell> after a line break and indent,
// read whole, from start tags the decoder has read before.
#include "workbook/decoder.h"

namespace langexport {

// Inside a Row (not skipping), reads the cells that follow for as long as they take this
// shape, adding them as the event loop would, and leaves reader and decoder in the state
// the loop would have reached at the point where it stops.
void readPlainCells(Decoder& d);

}  // namespace langexport
