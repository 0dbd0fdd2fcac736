#pragma once
// The shared strings part: each string item's text, all its runs joined, phonetic runs left
// out and "_xHHHH_" escapes decoded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// Reads the part `part` (XML `bytes`) into `out`, one text per item in order. The texts are
// views into `bytes`, which the caller keeps as long as `book` (decodeXlsx gives the part to
// its text store), or kept in `book`'s text store when rewritten. With `quickItems` an item
// written the plain way (`<si><t>text</t></si>`, the text needing no rewrite) is read whole;
// off, every item is read event by event, which must give the same texts and failures.
// Items whose escapes stand for a character XML 1.0 forbids go to `forbidden` (when given),
// in order: a cell that uses one fails.
struct ForbiddenItem {
  std::size_t item = 0;
  std::int32_t character = 0;
};
DecodeFailure readSharedStrings(std::string_view part, std::string_view bytes, Workbook& book,
                                std::vector<std::string_view>& out, bool quickItems = true,
                                std::vector<ForbiddenItem>* forbidden = nullptr);

struct PartWindow;

// The same, the part read through `window` while it inflates: every text is kept in `book`'s
// text store (the part is not). When the reading may have been misled by the window (a failure
// of the XML before the part's end) `readAgain` is set and the caller reads the part whole
// instead; when the part fails to inflate the reading just stops (windowFailed says so).
// Either way the returned failure is then to be ignored.
DecodeFailure readSharedStringsWindowed(std::string_view part, PartWindow& window, Workbook& book,
                                        std::vector<std::string_view>& out, bool quickItems,
                                        std::vector<ForbiddenItem>* forbidden, bool& readAgain);

// The item written the plain way that starts at `at` of `bytes` (one text, or runs of text
// each with its properties as empty elements): its text (a view into `bytes`, or into
// `gathered` when it holds a predefined reference or runs) and the offset right after it;
// false when the bytes there are anything else.
bool readPlainItem(std::string_view bytes, std::size_t at, std::string& gathered, std::string_view& text,
                   std::size_t& end);

}  // namespace langexport
