/*
 * Builds the text pieces an Office Open XML writer needs by appending to strings or returning new
 * ones, with no state kept between calls. Cell text is walked byte by byte: control characters and
 * look-alike escapes become `_xHHHH_`, and what remains goes through the plain XML escaper.
 * Formulas are rewritten reference by reference, each offset read by one helper and each column
 * number spelled as letters by another.
 */
#include "ooxml_text.h"

#include <cctype>
#include <cstdio>

namespace genproject {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Needs k within text, since size() - k is unsigned; the length test comes first so that the seven
// indexed reads stay in range.
bool escapeAt(std::string_view text, std::size_t k) {
  return text.size() - k >= 7 && text[k] == '_' && text[k + 1] == 'x' && isHex(text[k + 2]) && isHex(text[k + 3]) &&
         isHex(text[k + 4]) && isHex(text[k + 5]) && text[k + 6] == '_';
}

// Reads "[n]" or "n" after R or C at `k`; relative when bracketed. Absent means offset 0.
int readOffset(std::string_view f, std::size_t& k, bool& relative) {
  relative = true;
  if (k < f.size() && f[k] == '[') {
    const std::size_t close = f.find(']', k);
    const int v = std::atoi(std::string(f.substr(k + 1, close - k - 1)).c_str());
    k = close + 1;
    return v;
  }
  if (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k]))) {
    relative = false;
    int v = 0;
    while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k]))) v = v * 10 + (f[k++] - '0');
    return v;
  }
  return 0;
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
}

void appendCellText(std::string& out, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if ((c < 0x20 && c != '\t' && c != '\n') || escapeAt(text, k)) {
      // Seven characters and the terminating NUL fill tmp exactly. A literal "_x000D_" has only
      // its first underscore replaced, giving "_x005F_x000D_", because the rest no longer matches
      // the pattern.
      char tmp[8];
      std::snprintf(tmp, sizeof tmp, "_x%04X_", static_cast<unsigned>(c));
      out += tmp;
      continue;
    }
    // Excel leaves quotes as they are in element text.
    if (c == '"') out.push_back('"');
    else appendXmlEscaped(out, text.substr(k, 1));
  }
}

bool needsPreserve(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return !text.empty() && (space(text.front()) || space(text.back()));
}

std::string columnName(int column) {
  std::string name;
  // Letters are base 26 without a zero digit, hence the c - 1 at each step: column 27 starts as
  // 28, yields 'B', then 1 yields 'A', giving "AB".
  for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::string a1Formula(std::string_view r1c1, int row, int column) {
  std::string out;
  std::size_t k = r1c1.starts_with('=') ? 1 : 0;
  while (k < r1c1.size()) {
    // An R counts as a reference only before C, '[' or a digit, so the R of ROUND is copied
    // through as text.
    const bool reference = r1c1[k] == 'R' && k + 1 < r1c1.size() && (r1c1[k + 1] == 'C' || r1c1[k + 1] == '[' ||
                                                                      std::isdigit(static_cast<unsigned char>(r1c1[k + 1])));
    if (!reference) {
      out.push_back(r1c1[k++]);
      continue;
    }
    ++k;
    bool rowRelative = true, columnRelative = true;
    const int rowPart = readOffset(r1c1, k, rowRelative);
    int columnPart = 0;
    if (k < r1c1.size() && r1c1[k] == 'C') {
      ++k;
      columnPart = readOffset(r1c1, k, columnRelative);
    }
    // Bracketed or absent parts are offsets from the 0-based cell, bare numbers are 1-based
    // positions. At row 4, column 5, "RC[-1]" becomes "E5", while "R2C3" becomes "$C$2" wherever
    // the cell is.
    const int r = rowRelative ? row + rowPart : rowPart - 1;
    const int c = columnRelative ? column + columnPart : columnPart - 1;
    if (!columnRelative) out.push_back('$');
    out += columnName(c < 0 ? 0 : c);
    if (!rowRelative) out.push_back('$');
    out += std::to_string(r < 0 ? 1 : r + 1);
  }
  return out;
}

}  // namespace genproject
