#pragma once
// decodeXlsx: an Office Open XML workbook (.xlsx, .xlsm), a zip archive, read into the same
// Workbook that decodeWorkbook makes of an XML Spreadsheet 2003 document.
#include <string_view>

#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// Decodes the zip archive `bytes` into `out` (cleared first; its cell chunks are kept):
// worksheets in the workbook's order, found through its relationships; chart and dialog
// sheets are no worksheets. Worksheets that `keep` turns down are read as strictly and listed
// with no rows. Each part is inflated for its reading and dropped after it (the shared strings
// part then joins the text store, its plain items' texts being views into it), or, when it
// declares more than `options.windowFrom` bytes, read through a window while it inflates, its
// texts copied (the same workbook and failure either way); the next
// worksheet may inflate on a thread of its own meanwhile (`options.inflateAheadFrom`), which
// changes nothing but the time it takes: the same workbook, the same failure. Every text of `out`
// lives in its text store, so neither `bytes` nor any part needs to outlive `out`. On failure
// (failure.inArchive; noWorkbook for an archive holding no workbook) `out` keeps every
// worksheet read before it. With `options.replayRows` off, rows and string items written the
// plain way are read event by event too, which must give the same workbook and failure. With
// `options.keepLooks` the kept sheets' looks are kept too.
DecodeFailure decodeXlsx(std::string_view bytes, Workbook& out, const SheetFilter& keep = {},
                         const DecodeOptions& options = {});

}  // namespace langexport
