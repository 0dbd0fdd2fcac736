#pragma once
// The decoder's fast path through a table: rows and cells written the way spreadsheets
// write nearly all of them, one tag or cell per line,
//   <Row ...>
//    <Cell ...><Data ...>text</Data></Cell>
//   </Row>
// read whole from start tags the decoder has read before.
#include "workbook/decoder.h"

namespace langexport {

// Inside a Table or a Row (not skipping), reads the rows and cells that follow for as long
// as they take this shape, adding them as the event loop would, and leaves reader and
// decoder in the state the loop would have reached where it stops.
void readPlainRows(Decoder& d);

}  // namespace langexport
