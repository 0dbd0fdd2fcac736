#pragma once
// What Excel shows of a worksheet beyond its cells' texts: a cell's kind of value and number
// format, merges down, hidden rows and columns. The decoders keep it only when asked
// (DecodeOptions::keepLooks, for the check): the export never reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {

// The kind of value a cell holds, as its file says (a text cell is String).
enum class CellType : std::uint8_t { String, Number, DateTime, Boolean, Error };

// What Excel makes of a number's stored text in the General format: Excel keeps 15
// significant digits and shows a number rounded to them.
enum class NumberText : std::uint8_t {
  AsShown,     // the text is what Excel shows (or no number at all)
  DigitsLost,  // more than 15 digits before the point, or a positive exponent: a long id Excel cannot keep
  NotAsShown,  // differs from the number rounded to 15 significant digits (0.30000000000000004)
};

// How a number format shows a number, when not as the number itself.
enum class NumberLook : std::uint8_t { Plain, Percent, Fraction, Date, LeadingZeros, Thousands };

struct CellLook {
  CellType type = CellType::String;
  // The number format of the cell's style as written (`0%`, `Percent`, `yyyy/m/d`); empty for
  // none or General. A view into the workbook's bytes or text store.
  std::string_view numberFormat;
  NumberLook shownAs = NumberLook::Plain;  // numberLookOf(numberFormat), worked out once per style
  std::int64_t mergeDown = 0;              // further rows the cell spans; 0 when none
  // A formula whose result the file does not store (scripts write formulas without one):
  // the table gets an empty text. Set at the cell's start, cleared when its Data comes.
  bool formulaWithoutResult = false;
  NumberText numberText = NumberText::AsShown;  // of a Number cell, worked out from its text

  // Whether the cell shows otherwise than the table gets it: an error, a date, a number its
  // format shows otherwise. Only such cells are kept, so that a sheet of plain numbers keeps none.
  bool shownOtherwise() const {
    return type == CellType::Error || type == CellType::DateTime || type == CellType::Boolean ||
           formulaWithoutResult ||
           (type == CellType::Number && (shownAs != NumberLook::Plain || numberText != NumberText::AsShown));
  }
  // Whether there is anything to keep: the common text or number cell has nothing to say.
  bool any() const { return shownOtherwise() || mergeDown > 0; }
};

// A kept cell's look, for a cell shownOtherwise: the cell is the `cell`-th (0-based, in saved
// order) of the sheet's row at position `row`.
struct LookedCell {
  std::size_t row = 0;
  std::size_t cell = 0;
  CellLook look;
};

// Columns first .. first + count - 1 (0 = A).
struct ColumnSpan {
  std::int64_t first = 0;
  std::int64_t count = 0;
};

// A merged cell spanning more than its own row: Excel rows firstRow..lastRow, columns
// firstColumn..lastColumn (0 = A). Its text stands in the top-left cell only.
struct MergedArea {
  std::int64_t firstRow = 0;
  std::int64_t lastRow = 0;
  std::int64_t firstColumn = 0;
  std::int64_t lastColumn = 0;
};

struct SheetLooks {
  std::vector<LookedCell> cells;            // cells shown otherwise, in saved order
  std::vector<MergedArea> merges;           // merges over more than one row (and, in .xlsx, any merge)
  std::vector<std::size_t> hiddenRows;      // positions of rows Excel hides, in order
  std::vector<ColumnSpan> hiddenColumns;    // columns Excel hides, in the order written
  bool autoFilter = false;                  // the sheet has a filter (AutoFilter): its hidden rows are filtered out
};

// What Excel makes of the stored number text `text` (numberText above).
NumberText numberTextOf(std::string_view text);

// `text` as Excel shows a number in the General format, to 15 significant digits (%.15g,
// exponent as Excel writes it); empty when it is no number.
std::string numberAsShown(std::string_view text);

// Whether a number format code shows a date or a time: a d, m, y, h or s outside quoted
// text, escapes and brackets (AM/PM and A/P do not count), or an elapsed-time bracket
// ([h], [mm], [ss]).
bool isDateFormatCode(std::string_view code);

// What a number format (as in CellLook::numberFormat) makes of a number: percent, fraction,
// date or time, leading zeros, thousands separators, else Plain (General, fixed decimals,
// scientific, currency, text).
NumberLook numberLookOf(std::string_view format);

// The text Excel shows for `number` (the cell's text) under `format`, when numberLookOf gives
// Percent, LeadingZeros or Thousands and the number reads; else empty.
std::string shownNumber(std::string_view format, std::string_view number);

}  // namespace langexport
