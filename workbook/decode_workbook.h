#pragma once
// decodeWorkbook: one forward pass over an XML Spreadsheet 2003 document.
#include <functional>
#include <string_view>

#include "platform/status.h"
#include "workbook/workbook.h"

namespace langexport {

// Says from a worksheet's Name whether its rows are worth storing.
using SheetFilter = std::function<bool(std::string_view name)>;

// How the decoder may take what it read before for the same bytes again. Both only make
// it faster: switched off (in tests) they must change nothing.
struct DecodeOptions {
  bool replayTags = true;  // the reader replays short start tags it read before
  bool replayRows = true;  // rows and cells whose start tags were read before are taken whole
};

// Decodes `bytes` into `out` (which is cleared first). On failure `out` keeps every
// worksheet completed before it, and the text reads "XML syntax error on line N: ..."
// (or "EOF" when the document holds no element). Worksheets that `keep` turns down
// are checked as strictly and still listed, but with no rows. `bytes` must outlive `out`.
Status decodeWorkbook(std::string_view bytes, Workbook& out, const SheetFilter& keep = {},
                      const DecodeOptions& options = {});

}  // namespace langexport
