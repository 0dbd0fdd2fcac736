#include "xlsx/worksheet_part.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "xlsx/cell_text.h"
#include "xlsx/part_window.h"
#include "xlsx/part_xml.h"
#include "text/escape.h"
#include "xlsx/quick_row.h"
#include "xlsx/sheet_looks.h"
#include "xml/reader.h"
#include "workbook/limits.h"

namespace langexport {
namespace {


bool readCount(std::string_view text, std::int64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // Nearly every count is a few digits: read here; anything else as the library reads it.
  if (text.size() <= 18) {
    std::int64_t v = 0;
    std::size_t k = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') v = v * 10 + (text[k++] - '0');
    if (k == text.size()) {
      value = v;
      return true;
    }
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// Where the reading stands; depths are the elements' depths in the part (worksheet = 1).
enum class Inside { Sheet, SheetData, Row, Cell, Value, InlineString, InlineText, Skipped };

struct CellRead {
  std::string type;
  std::int64_t style = 0;
  std::string value;     // the <v> text
  std::string inline_;   // the <is> text, runs joined, phonetic runs left out
  bool hasInline = false;
  bool hasFormula = false;
  bool hasValue = false;  // a <v>, empty or not
};

// The list a depth-2 element of the worksheet holds, for looks.
enum class Listing { None, Columns, Merges };

struct WorksheetReader {
  const WorksheetContext& context;
  std::string_view part;
  bool keep;
  Workbook& book;
  Sheet& sheet;
  XmlReader xml;
  std::string scratch;
  std::string unescaped;           // an inline string's text with its _xHHHH_ escapes decoded
  QuickRow quick;                  // the row read whole, when it is written the plain way
  Inside inside = Inside::Sheet;
  std::size_t skipDepth = 0;       // an element inside a cell or string item passed over
  std::size_t phoneticDepth = 0;
  std::int64_t rowNumber = 0;      // of the open row, or the last one
  std::int64_t previousRowNumber = 0;  // of the row before the open one; 0 for the first
  std::int64_t column = -1;        // of the open cell, or the last one of the row
  CellChunkFill& cells;            // the workbook's cell chunks, as far as they are filled
  CellRead cell;
  std::size_t cellOffset = 0;
  std::size_t cellsInRow = 0;      // cells of the open row so far (kept sheets: their ordinals)
  Listing listing = Listing::None;
  PartWindow* window = nullptr;    // the part is read through it; null when it is held whole
};

// Line feeds of the part before the reader's input.
std::int64_t linesBefore(const WorksheetReader& r) { return r.window != nullptr ? r.window->droppedLines : 0; }

// Whether looks are noted: asked for, and the sheet's rows kept.
bool notingLooks(const WorksheetReader& r) { return r.keep && r.context.keepLooks; }

// A cell joining the open row as its `ordinal`th: its look, when it is not a text's. Returns
// whether one was noted.
bool noteCellLook(WorksheetReader& r, std::string_view type, std::int64_t style, std::string_view value,
                  bool formulaWithoutResult, std::size_t ordinal) {
  CellLook look = cellLookOf(type, style, value, r.context.styles);
  look.formulaWithoutResult = formulaWithoutResult;
  if (!look.shownOtherwise()) return false;
  r.sheet.looks.cells.push_back(LookedCell{r.sheet.rowCount, ordinal, look});
  return true;
}

// A cell of the open row, kept sheets only: stored at its column, or with dropEmptyCells carried
// to the next one stored when it may cost no record.
// Most cells are stored as they stand, inline; the others out of line (storeOtherCell). The
// cell's Index is its column, whatever its ordinal.
void storeOtherCell(WorksheetReader& r, std::string_view text, bool looked) {
  storeChunkCell(r.book.cellChunks, r.cells, Cell{text, static_cast<std::int32_t>(r.column + 1), 0}, looked,
                 r.context.dropEmptyCells, r.column);
}

inline void storeCell(WorksheetReader& r, std::string_view text, bool looked) {
  if (storedAsItStands(r.cells, text)) {
    *chunkCellRoom(r.book.cellChunks, r.cells) = Cell{text, static_cast<std::int32_t>(r.column + 1), 0};
  } else {
    storeOtherCell(r, text, looked);
  }
}

// A depth-3 element of the worksheet outside its rows: a hidden column range, a merged area.
void noteListed(WorksheetReader& r, std::string_view name) {
  if (r.listing == Listing::Columns && hasLocalName(name, "col")) {
    ColumnSpan span;
    if (isTrueText(partAttribute(r.xml, "hidden", r.scratch)) &&
        readColumnRange(partAttribute(r.xml, "min", r.scratch), partAttribute(r.xml, "max", r.unescaped), span)) {
      r.sheet.looks.hiddenColumns.push_back(span);
    }
  } else if (r.listing == Listing::Merges && hasLocalName(name, "mergeCell")) {
    MergedArea area;
    if (readMergedArea(partAttribute(r.xml, "ref", r.scratch), area)) r.sheet.looks.merges.push_back(area);
  }
}

DecodeFailure located(const WorksheetReader& r, DecodeFailure failure, bool inCell) {
  failure.inSheet = true;
  failure.sheetName = std::string(r.sheet.name);
  if (r.inside == Inside::Sheet || r.inside == Inside::SheetData) return failure;
  failure.rowNumber = r.rowNumber;
  if (inCell) failure.column = r.column;
  return failure;
}

bool inCell(Inside inside) {
  return inside == Inside::Cell || inside == Inside::Value || inside == Inside::InlineString ||
         inside == Inside::InlineText;
}

DecodeFailure failAt(const WorksheetReader& r, std::size_t offset, std::string reason) {
  return located(r, partFailure(r.part, r.xml.input(), offset, std::move(reason), linesBefore(r)), inCell(r.inside));
}

bool openRow(WorksheetReader& r, std::size_t offset, DecodeFailure& failure) {
  const std::string_view written = partAttribute(r.xml, "r", r.scratch);
  r.previousRowNumber = r.rowNumber;
  r.cellsInRow = 0;
  std::int64_t number = r.rowNumber + 1;
  if (hasAttributeNamed(r.xml, "r") && (!readCount(written, number) || number < 1 || number > kMaxRows)) {
    r.rowNumber = number;
    failure = failAt(r, offset, "invalid row number " + quoted(written, EscapeMode::FileBytes));
    return false;
  }
  r.rowNumber = number;
  r.column = -1;
  if (number > kMaxRows) {  // a row without a reference, counted past the last
    failure = failAt(r, offset, rowPastLastReason(number));
    return false;
  }
  startChunkRow(r.cells);
  r.inside = Inside::Row;
  if (notingLooks(r) && isTrueText(partAttribute(r.xml, "hidden", r.scratch))) {
    r.sheet.looks.hiddenRows.push_back(r.sheet.rowCount);
  }
  return true;
}

bool openCell(WorksheetReader& r, std::size_t offset, DecodeFailure& failure) {
  r.inside = Inside::Cell;
  r.cellOffset = offset;
  if (hasAttributeNamed(r.xml, "r")) {
    std::int64_t column = 0;
    std::int64_t row = 0;
    const std::string_view written = partAttribute(r.xml, "r", r.scratch);
    if (!readCellReference(written, column, row)) {
      ++r.column;
      failure = failAt(r, offset, "invalid cell reference " + quoted(written, EscapeMode::FileBytes));
      return false;
    }
    r.column = column;
  } else {
    ++r.column;  // a cell without a reference stands right after the one before
    if (r.column >= kMaxColumns) {
      failure = failAt(r, offset, columnPastLastReason(r.column + 1));
      return false;
    }
  }
  r.cell.type.assign(partAttribute(r.xml, "t", r.scratch));
  const std::string_view style = partAttribute(r.xml, "s", r.scratch);
  if (style.empty() || !readCount(style, r.cell.style)) r.cell.style = 0;
  r.cell.value.clear();
  r.cell.inline_.clear();
  r.cell.hasInline = false;
  r.cell.hasFormula = false;
  r.cell.hasValue = false;
  return true;
}

// The character XML 1.0 forbids that shared string `item` holds; -1 when none.
std::int32_t forbiddenItemCharacter(const WorksheetContext& context, std::size_t item) {
  if (context.forbiddenItems == nullptr) return -1;
  for (const ForbiddenItem& forbidden : *context.forbiddenItems) {
    if (forbidden.item == item) return forbidden.character;
    if (forbidden.item > item) break;
  }
  return -1;
}

// A cell's text kept in the workbook's text store, only for a worksheet whose rows are kept.
std::string_view stored(WorksheetReader& r, std::string_view text) {
  return r.keep ? keepText(r.book, text) : std::string_view{};
}

// The text of a cell of `type` and `style` whose stored value (or inline string) is `value`;
// false with `failure` set when the value is unusable.
bool cellText(WorksheetReader& r, std::string_view type, std::int64_t style, std::string_view value,
              std::size_t cellOffset, std::string_view& text, DecodeFailure& failure) {
  if (type == "s") {
    if (value.empty()) {
      text = {};
      return true;
    }
    std::int64_t index = 0;
    if (!readCount(value, index)) {
      failure = failAt(r, cellOffset, "invalid shared string number " + quoted(value, EscapeMode::FileBytes));
      return false;
    }
    if (static_cast<std::uint64_t>(index) >= r.context.sharedStrings.size()) {
      failure = failAt(r, cellOffset, "shared string " + std::string(value) + " does not exist (the workbook has " +
                                          std::to_string(r.context.sharedStrings.size()) + ")");
      return false;
    }
    if (const std::int32_t c = forbiddenItemCharacter(r.context, static_cast<std::size_t>(index)); c >= 0) {
      failure = failAt(r, cellOffset, forbiddenEscapeReason(c));
      return false;
    }
    text = r.context.sharedStrings[static_cast<std::size_t>(index)];
    return true;
  }
  if (type == "inlineStr" || type == "str") {
    if (mayHoldCharEscape(value)) {
      r.unescaped.assign(value);
      if (const std::int32_t c = decodeCharEscapes(r.unescaped); c >= 0) {
        failure = failAt(r, cellOffset, forbiddenEscapeReason(c));
        return false;
      }
      value = r.unescaped;
    }
    text = stored(r, value);
    return true;
  }
  if (type == "d") {
    if (!value.empty() && !isoDateText(value, r.scratch)) {
      failure = failAt(r, cellOffset, "invalid date " + quoted(value, EscapeMode::FileBytes));
      return false;
    }
    text = stored(r, value.empty() ? std::string_view{} : std::string_view(r.scratch));
    return true;
  }
  // Numbers (t="n" or none), booleans and errors: as stored, but a number in a date style as
  // XML Spreadsheet 2003 writes a DateTime.
  if ((type.empty() || type == "n") && !value.empty() && r.context.styles.dateStyle(style) &&
      serialDateText(value, r.context.date1904, r.scratch)) {
    text = stored(r, r.scratch);
    return true;
  }
  text = stored(r, type.empty() || type == "n" ? numberTextAsStored(value, r.scratch) : value);
  return true;
}

bool closeCell(WorksheetReader& r, DecodeFailure& failure) {
  const CellRead& c = r.cell;
  const std::string& value = c.type == "inlineStr" && c.hasInline ? c.inline_ : c.value;
  std::string_view text;
  if (!cellText(r, c.type, c.style, value, r.cellOffset, text, failure)) return false;
  const bool looked = notingLooks(r) && noteCellLook(r, c.type, c.style, value, c.hasFormula && !c.hasValue, r.cellsInRow);
  if (r.keep) storeCell(r, text, looked);
  ++r.cellsInRow;
  r.inside = Inside::Row;
  return true;
}

void closeRow(WorksheetReader& r) {
  // A row's cells move only while it is open (to a new chunk): closed, they stand still.
  if (r.keep) {
    closeChunkRow(r.sheet.rows, r.cells, r.sheet.rowCount, r.rowNumber, r.previousRowNumber, r.context.dropEmptyCells);
    ++r.sheet.rowCount;
  }
  r.inside = Inside::SheetData;
}

// A run of `count` bare cells of the open row, the first its `ordinal`th: alike but for their
// columns, so that what one costs is worked out once. Kept sheets only.
void storeBareCells(WorksheetReader& r, std::uint32_t count, std::size_t ordinal, bool looks) {
  const bool looked = looks && cellLookOf({}, 0, {}, r.context.styles).shownOtherwise();
  if (!looked && r.context.dropEmptyCells && dropChunkCells(r.cells, count)) {
    r.column += count;
    return;
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    ++r.column;
    storeCell(r, {}, looked && noteCellLook(r, {}, 0, {}, false, ordinal + k));
  }
}

// The row readQuickRow read, taken as the event path would take it, when no cell of it can
// fail (a date cell, a shared string number that is none or out of range). False, with
// nothing changed, leaves the row to the event path, which alone says what is wrong.
bool takeQuickRow(WorksheetReader& r) {
  // A row or a cell without a reference counted past a worksheet's last, too.
  if (r.quick.number == 0 && r.rowNumber >= kMaxRows) return false;
  const std::size_t strings = r.context.sharedStrings.size();
  std::int64_t column = -1;
  for (const QuickCell& c : r.quick.cells) {
    column = c.column >= 0 ? c.column : column + c.count;
    if (column >= kMaxColumns) return false;
    if (c.type.empty()) continue;
    if (c.type.size() == 1) {  // any but "d" and "s" reads as it stands
      if (c.type[0] == 'd') return false;
      // readQuickRow read the number of each shared string (-1 when none it reads).
      if (c.type[0] == 's' && !c.value.empty() &&
          (static_cast<std::uint64_t>(c.shared) >= strings ||
           forbiddenItemCharacter(r.context, static_cast<std::size_t>(c.shared)) >= 0)) {
        return false;
      }
    } else if ((c.type == "str" || c.type == "inlineStr") && mayHoldCharEscape(c.value)) {
      // A formula's text result or an inline string may escape a character XML forbids: the
      // event path says so. Escapes of any other character are read here.
      r.unescaped.assign(c.value);
      if (decodeCharEscapes(r.unescaped) >= 0) return false;
    }
  }
  r.previousRowNumber = r.rowNumber;
  r.rowNumber = r.quick.number != 0 ? r.quick.number : r.rowNumber + 1;
  r.column = -1;
  startChunkRow(r.cells);
  r.inside = Inside::Row;
  const bool looks = notingLooks(r);
  if (looks && r.quick.hidden) r.sheet.looks.hiddenRows.push_back(r.sheet.rowCount);
  std::size_t ordinal = 0;
  DecodeFailure unused;
  for (const QuickCell& c : r.quick.cells) {
    if (c.count > 1) {
      if (r.keep) {
        storeBareCells(r, c.count, ordinal, looks);
      } else {
        r.column += c.count;
      }
      ordinal += c.count;
      continue;
    }
    r.column = c.column >= 0 ? c.column : r.column + 1;
    if (!r.keep) continue;
    std::string_view text;  // none for a cell without a value, whatever its type
    if (c.value.empty()) {
      // as cellText gives it
    } else if (c.type.size() == 1 && c.type[0] == 's') {
      text = r.context.sharedStrings[static_cast<std::size_t>(c.shared)];
    } else if (c.type.empty() && !r.context.styles.dateStyle(c.style)) {
      text = keepText(r.book, numberTextAsStored(c.value, r.scratch));  // a number as cellText gives it
    } else {
      cellText(r, c.type, c.style, c.value, c.offset, text, unused);
    }
    const bool looked = looks && noteCellLook(r, c.type, c.style, c.value, c.formulaWithoutResult, ordinal);
    storeCell(r, text, looked);
    ++ordinal;
  }
  closeRow(r);
  // The bare rows read with it, as far as a worksheet's last row: the one past it is the event
  // path's to refuse.
  const std::size_t bare = std::min(r.quick.bareRowsAfter, static_cast<std::size_t>(kMaxRows - r.rowNumber));
  r.quick.end -= (r.quick.bareRowsAfter - bare) * kBareRow.size();
  if (bare != 0 && r.keep) {
    closeEmptyChunkRows(r.sheet.rows, r.cells, r.sheet.rowCount, r.rowNumber + 1, bare, r.context.dropEmptyCells);
    r.sheet.rowCount += bare;
  }
  r.previousRowNumber = bare != 0 ? r.rowNumber + static_cast<std::int64_t>(bare) - 1 : r.previousRowNumber;
  r.rowNumber += static_cast<std::int64_t>(bare);
  return true;
}

bool startTag(WorksheetReader& r, std::size_t offset, DecodeFailure& failure) {
  const std::string_view name = r.xml.name();
  const std::size_t depth = r.xml.depth();
  if (r.skipDepth != 0) return true;
  switch (r.inside) {
    case Inside::Sheet:
      if (depth == 2 && hasLocalName(name, "sheetData")) r.inside = Inside::SheetData;
      if (depth == 2 && notingLooks(r) && hasLocalName(name, "autoFilter")) r.sheet.looks.autoFilter = true;
      if (depth == 2 && notingLooks(r)) {
        r.listing = hasLocalName(name, "cols") ? Listing::Columns
                    : hasLocalName(name, "mergeCells") ? Listing::Merges
                                                        : Listing::None;
      }
      if (depth == 3 && notingLooks(r)) noteListed(r, name);
      return true;
    case Inside::SheetData:
      if (hasLocalName(name, "row")) return openRow(r, offset, failure);
      r.skipDepth = depth;
      return true;
    case Inside::Row:
      if (hasLocalName(name, "c")) return openCell(r, offset, failure);
      r.skipDepth = depth;
      return true;
    case Inside::Cell:
      if (hasLocalName(name, "v")) {
        r.inside = Inside::Value;
        r.cell.hasValue = true;
      } else if (hasLocalName(name, "is")) {
        r.inside = Inside::InlineString;
        r.cell.hasInline = true;
      } else {
        if (hasLocalName(name, "f")) r.cell.hasFormula = true;
        r.skipDepth = depth;  // the formula, and anything else
      }
      return true;
    case Inside::InlineString:
      if (r.phoneticDepth == 0 && hasLocalName(name, "rPh")) {
        r.phoneticDepth = depth;
      } else if (r.phoneticDepth == 0 && hasLocalName(name, "t")) {
        r.inside = Inside::InlineText;
      }
      return true;
    case Inside::Value:
    case Inside::InlineText:
    case Inside::Skipped:
      r.skipDepth = depth;
      return true;
  }
  return true;
}

bool endTag(WorksheetReader& r, DecodeFailure& failure) {
  const std::size_t depth = r.xml.depth();
  if (r.skipDepth != 0) {
    if (depth == r.skipDepth) r.skipDepth = 0;
    return true;
  }
  switch (r.inside) {
    case Inside::SheetData:
      r.inside = Inside::Sheet;
      return true;
    case Inside::Row:
      closeRow(r);
      return true;
    case Inside::Cell:
      return closeCell(r, failure);
    case Inside::Value:
      r.inside = Inside::Cell;
      return true;
    case Inside::InlineText:
      r.inside = Inside::InlineString;
      return true;
    case Inside::InlineString:
      if (depth == r.phoneticDepth) {
        r.phoneticDepth = 0;
      } else if (r.phoneticDepth == 0 && depth == 5) {
        r.inside = Inside::Cell;
      }
      return true;
    case Inside::Sheet:
    case Inside::Skipped:
      return true;
  }
  return true;
}

}  // namespace

bool readCellReference(std::string_view reference, std::int64_t& column, std::int64_t& row) {
  std::size_t k = 0;
  std::int64_t letters = 0;
  while (k < reference.size() && k < 4 && reference[k] >= 'A' && reference[k] <= 'Z') {
    letters = letters * 26 + (reference[k] - 'A' + 1);
    ++k;
  }
  if (k == 0 || letters > kMaxColumns) return false;
  if (!readCount(reference.substr(k), row) || row < 1 || row > kMaxRows) return false;
  column = letters - 1;
  return true;
}

namespace {

// As far as the last '<' or '>', which readQuickRow would otherwise look for at every row.
std::string_view quickRowBytes(std::string_view bytes) { return bytes.substr(0, bytes.find_last_of("<>") + 1); }

// Whether the character data the reader meets next is taken (a value's, an inline string's).
bool takesText(const WorksheetReader& r) {
  return r.skipDepth == 0 && (r.inside == Inside::Value || r.inside == Inside::InlineText);
}

// The part's events from the reader's start, read into the sheet. Through a window, a reading
// that fails while the part has more bytes than the window saw sets `readAgain` (the failure
// may be the window's own, as when a token's end was misjudged) and a failing source ends it
// quietly: the caller says what went wrong either way.
DecodeFailure readEvents(WorksheetReader& r, bool& readAgain) {
  const WorksheetContext& context = r.context;
  DecodeFailure failure;
  std::string_view rowBytes = quickRowBytes(r.xml.input());
  std::uint64_t windowMoves = r.window != nullptr ? r.window->moves : 0;
  for (;;) {
    if (r.window != nullptr && r.xml.ready()) {
      const std::size_t keepFrom = inCell(r.inside) ? r.cellOffset : r.xml.pos();
      const std::size_t dropped = prepareNext(*r.window, r.xml, takesText(r), keepFrom);
      if (inCell(r.inside)) r.cellOffset -= dropped;
      if (windowFailed(*r.window)) return {};
      if (r.window->moves != windowMoves) {
        windowMoves = r.window->moves;
        rowBytes = quickRowBytes(r.xml.input());
      }
    }
    const std::size_t offset = r.xml.pos();
    if (r.inside == Inside::SheetData && context.quickRows && r.skipDepth == 0 && r.xml.ready() &&
        readQuickRow(rowBytes, offset, r.quick) && takeQuickRow(r)) {
      r.xml.resumeAt(r.quick.end);
      continue;
    }
    switch (r.xml.next()) {
      case XmlEvent::StartTag:
        if (!startTag(r, offset, failure)) return failure;
        break;
      case XmlEvent::EndTag:
        if (!endTag(r, failure)) return failure;
        break;
      case XmlEvent::Text:
        if (r.skipDepth != 0) break;
        if (r.inside == Inside::Value) appendEventText(r.xml, r.cell.value);
        if (r.inside == Inside::InlineText) appendEventText(r.xml, r.cell.inline_);
        break;
      case XmlEvent::End:
        return {};
      case XmlEvent::Failed:
        if (r.window != nullptr && !r.window->ended) {
          readAgain = true;
          return {};
        }
        return located(r, partXmlFailure(r.part, r.xml, linesBefore(r)), inCell(r.inside));
    }
  }
}

}  // namespace

DecodeFailure readWorksheet(const WorksheetContext& context, std::string_view part, std::string_view bytes, bool keep,
                            Workbook& book, CellChunkFill& cells, Sheet& sheet) {
  WorksheetReader r{context, part, keep, book, sheet, {}, {}, {}, {}, Inside::Sheet, 0, 0, 0, 0, -1, cells, {}, 0, 0, Listing::None};
  r.xml.start(bytes, false);
  r.xml.setWantText(true);
  bool readAgain = false;
  return readEvents(r, readAgain);
}

DecodeFailure readWorksheetWindowed(const WorksheetContext& context, std::string_view part, PartWindow& window,
                                    bool keep, Workbook& book, CellChunkFill& cells, Sheet& sheet, bool& readAgain) {
  WorksheetReader r{context, part, keep, book, sheet, {}, {}, {}, {}, Inside::Sheet, 0, 0, 0, 0, -1, cells, {}, 0, 0, Listing::None};
  r.window = &window;
  r.xml.start(windowBytes(window), false);
  r.xml.setWantText(true);
  readAgain = false;
  return readEvents(r, readAgain);
}

}  // namespace langexport
