#pragma once
// The whole numbers written in attributes: Index and MergeAcross, a table's size hints.
#include <cstdint>
#include <string_view>

namespace langexport {

// Reads an Index text: empty gives 0; otherwise, with ASCII blanks and Unicode spaces
// trimmed at both ends, an optional sign and decimal digits that fit 64 bits. False
// when the text is not such a number (white space alone included).
bool readIndex(std::string_view text, std::int64_t& value);

// Reads a MergeAcross text like an Index, except that anything unreadable gives 0.
std::int64_t readMergeAcross(std::string_view text);

// `text` without leading and trailing ASCII blanks and Unicode space characters.
std::string_view trimSpaces(std::string_view text);

}  // namespace langexport
