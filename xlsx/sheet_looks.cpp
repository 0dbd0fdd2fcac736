/*
 * Turns the attribute and value texts of a worksheet part into the look records its reader adds to
 * a sheet; the range readers leave their output untouched when they return false, and the reader
 * then skips that entry.
 */
#include "xlsx/sheet_looks.h"

#include "xlsx/worksheet_part.h"

namespace langexport {
namespace {

bool readSmallCount(std::string_view text, std::int64_t& value) {
  // The limit of nine digits keeps the sum far from overflow.
  if (text.empty() || text.size() > 9) return false;
  std::int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

}  // namespace

CellLook cellLookOf(std::string_view type, std::int64_t style, std::string_view value, const DateStyles& styles) {
  CellLook look;
  // Only keptFormats is measured, so shownAs must be at least as long; a style out of range keeps
  // the default formats.
  if (style >= 0 && static_cast<std::size_t>(style) < styles.keptFormats.size()) {
    look.numberFormat = styles.keptFormats[static_cast<std::size_t>(style)];
    look.shownAs = styles.shownAs[static_cast<std::size_t>(style)];
  }
  if (type == "e") {
    look.type = CellType::Error;
  } else if (type == "b") {
    look.type = CellType::Boolean;
  } else if (type == "d") {
    look.type = CellType::DateTime;
  } else if ((type.empty() || type == "n") && !value.empty()) {
    // A cell without a value keeps the default type, even in a date style.
    look.type = styles.dateStyle(style) ? CellType::DateTime : CellType::Number;
    if (look.type == CellType::Number) look.numberText = numberTextOf(value);
  }
  return look;
}

bool isTrueText(std::string_view text) { return text == "1" || text == "true"; }

bool readColumnRange(std::string_view min, std::string_view max, ColumnSpan& out) {
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (!readSmallCount(min, first) || !readSmallCount(max, last) || first < 1 || last < first || last > 16384) {
    return false;
  }
  // For example, min 2 and max 4 give {1, 3}: zero-based first column, then count.
  out = ColumnSpan{first - 1, last - first + 1};
  return true;
}

bool readMergedArea(std::string_view reference, MergedArea& out) {
  const std::size_t colon = reference.find(':');
  if (colon == std::string_view::npos) return false;
  std::int64_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
  if (!readCellReference(reference.substr(0, colon), firstColumn, firstRow) ||
      !readCellReference(reference.substr(colon + 1), lastColumn, lastRow) || lastRow < firstRow ||
      lastColumn < firstColumn) {
    return false;
  }
  // A13:B14 gives {13, 14, 0, 1}: rows stay one-based, columns become zero-based.
  out = MergedArea{firstRow, lastRow, firstColumn, lastColumn};
  return true;
}

}  // namespace langexport
