#pragma once
// The shared strings part: each string item's text, all its runs joined, phonetic runs left
// out and "_xHHHH_" escapes decoded.
#include <string_view>
#include <vector>

#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// Reads the part `part` (XML `bytes`) into `out`, one text per item in order; the texts are
// kept in `book`'s text store, so they live as long as `book` does.
DecodeFailure readSharedStrings(std::string_view part, std::string_view bytes, Workbook& book,
                                std::vector<std::string_view>& out);

}  // namespace langexport
