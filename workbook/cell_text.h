#pragma once
// A cell's text as nearly all cells hold it: character data up to the next '<', with
// perhaps some references and characters beyond ASCII, read in one pass.
#include <cstddef>
#include <string>

#include "simd/blocks.h"

namespace langexport {

// Reads character data from s[i] up to the next '<' (s[0..n) is the document). Where a
// reference comes, the text with every reference resolved is written to `resolved`
// (cleared first) and `rewritten` is set; else `resolved` is left alone. Returns the
// position of the '<', or 0 where the text needs the reader's closer look: a fault, a
// carriage return, "]]>", or the document's end.
std::size_t readCellText(const char* s, std::size_t i, std::size_t n, std::string& resolved, bool& rewritten);

// The same for a text that starts at s[start] and that the block scan (textStopWide) read
// plain up to s[i], where it stopped.
std::size_t readCellTextFrom(const char* s, std::size_t start, std::size_t i, std::size_t n, std::string& resolved,
                             bool& rewritten);

inline constexpr std::size_t kNotShort = kNoShortText;

// Most cells hold a number or a short ASCII word: when p[0..16) is plain ASCII up to a '<',
// returns that '<''s offset, the same end readCellText gives without a rewrite; else
// kNotShort, for readCellText to judge. p[0..16) must be readable.
inline std::size_t shortCellText(const char* p) { return shortTextLength(p); }

}  // namespace langexport
