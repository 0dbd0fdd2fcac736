#pragma once
// Texts as an Office Open XML writer puts them: escaped for XML, with the `_xHHHH_` escapes
// Excel uses for characters XML cannot carry, A1 cell references and A1 formulas.
#include <string>
#include <string_view>

namespace genproject {

// Escapes `&`, `<`, `>` and `"` for element text or an attribute value.
void appendXmlEscaped(std::string& out, std::string_view text);
// A string item's text as Excel writes it: control characters (carriage return included) as
// `_xHHHH_`, a literal `_xHHHH_` guarded by `_x005F_`, then XML escapes.
void appendCellText(std::string& out, std::string_view text);
// Whether a `<t>` holding `text` needs xml:space="preserve" (white space at either end).
bool needsPreserve(std::string_view text);
// "A", "B", ... "Z", "AA" for 0-based `column`.
std::string columnName(int column);
// An XML Spreadsheet 2003 R1C1 formula ("=RC[-1]*2+R[-1]C") for the cell at 0-based `row`,
// `column`, in A1 form without its '=' ("E5*2+F4").
std::string a1Formula(std::string_view r1c1, int row, int column);

}  // namespace genproject
