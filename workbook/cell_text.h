#pragma once
// A cell's text as nearly all cells hold it: character data up to the next '<', with
// perhaps some references and characters beyond ASCII, read in one pass.
#include <cstddef>
#include <string>

namespace langexport {

// Reads character data from s[i] up to the next '<' (s[0..n) is the document). Where a
// reference comes, the text with every reference resolved is written to `resolved`
// (cleared first) and `rewritten` is set; else `resolved` is left alone. Returns the
// position of the '<', or 0 where the text needs the reader's closer look: a fault, a
// carriage return, "]]>", or the document's end.
std::size_t readCellText(const char* s, std::size_t i, std::size_t n, std::string& resolved, bool& rewritten);

}  // namespace langexport
