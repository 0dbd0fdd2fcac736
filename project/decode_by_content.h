#pragma once
// A workbook decoded by the format its bytes show (`isZipArchive`, the one test of it): a zip
// archive is read as an Office Open XML workbook (.xlsx, .xlsm), anything else as XML
// Spreadsheet 2003.
#include <string_view>

#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// decodeXlsx or decodeWorkbook, by what `bytes` hold; `bytes` must outlive `out`.
DecodeFailure decodeByContent(std::string_view bytes, Workbook& out, const SheetFilter& keep = {},
                              const DecodeOptions& options = {});

}  // namespace langexport
