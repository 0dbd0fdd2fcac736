#pragma once
// The decoder's state between the reader's events, and the only operations that change it.
// The event loop (decode_workbook.cpp) and the fast path through a table's rows
// (plain_rows.cpp) both go through these, so a row or a cell is opened, closed and stored
// in one way whichever of them read it. Inline: they run once per cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_chunks.h"
#include "workbook/decode_workbook.h"
#include "workbook/limits.h"
#include "workbook/next_column.h"
#include "workbook/style_formats.h"
#include "workbook/table_memo.h"
#include "workbook/workbook.h"
#include "xml/reader.h"
#include "xml/text.h"

namespace langexport {

// Where the decoder stands on the one path it reads: root, Worksheet, Table, Row, Cell, Data.
enum class Place { Prolog, Root, Sheet, Table, Row, Cell, Data };

// Fields are written by the operations below only (the fast path also fills the scratch
// texts and the head memo, which hold nothing between two of its steps); anything may read them.
struct Decoder {
  XmlReader xml;
  Workbook* out = nullptr;
  const SheetFilter* keep = nullptr;
  bool replayRows = true;
  bool keepLooks = false;     // DecodeOptions::keepLooks
  bool dropEmptyCells = false;  // DecodeOptions::dropEmptyCells
  StyleFormats styleFormats;  // read ahead when keepLooks
  StyleFormat defaultFormat;  // the Default style's, which cells without a StyleID have

  Place place = Place::Prolog;
  std::size_t skipDepth = 0;  // depth of the element being skipped whole; 0 when none
  std::size_t dataDepth = 0;  // depth of the Data element being read

  Sheet sheet;
  bool keepSheet = true;
  std::vector<Row> rowMarks;      // rows of the sheet with a record, in order (kept sheets only)
  CellChunkFill cells;            // how far out->cellChunks holds this workbook's cells
  std::int64_t rowNumber = 0;     // Excel number of the current (or last) row of the sheet; 0 before its first
  std::int64_t previousRowNumber = 0;  // the number of the row before the current one; 0 for the first
  std::size_t rowPosition = 0;    // the current row's position in the sheet (kept sheets: sheet.rowCount before it closes)
  std::int64_t rowIndex = 0;      // the current row's own Index when it has a usable one, else 0
  bool rowHidden = false;         // the current row is hidden (keepLooks only)
  std::size_t cellsInRow = 0;     // cells of the current row so far, kept sheet or not
  std::int64_t columnCarry = 0;   // nextColumn's offset after the current row's cells so far
  Cell cell;                      // the cell being read
  CellLook cellLook;              // its look (keepLooks only)
  std::int64_t columnsNamed = 0;  // keepLooks: the last column the table's Column elements named (1-based)

  // The text of the Data element being read: a view while it is one verbatim piece,
  // else gathered in `value`.
  std::string_view valueView;
  std::string value;
  bool valueGathered = false;
  std::string scratch;  // an attribute value with references or carriage returns resolved

  TableMemo heads;  // rows' and cells' start tags read before, for readPlainRows
};

// Starts decoding `bytes` into `out` (cleared; its cell chunks are kept, to be filled again).
inline void startDecoder(Decoder& d, std::string_view bytes, Workbook& out, const SheetFilter& keep,
                         const DecodeOptions& options) {
  std::vector<CellChunk> chunks = std::move(out.cellChunks);
  out = Workbook{};
  out.cellChunks = std::move(chunks);
  d.out = &out;
  d.keep = &keep;
  d.replayRows = options.replayRows;
  d.keepLooks = options.keepLooks;
  d.dropEmptyCells = options.dropEmptyCells;
  if (d.keepLooks) {
    d.styleFormats = readStyleFormats(bytes, out);
    d.defaultFormat = formatOfStyle(d.styleFormats, "Default");
  }
  d.xml.start(bytes, options.replayTags);
}

// An element the decoder does not read at this place: it passes over it and all inside it.
inline void skipElement(Decoder& d) { d.skipDepth = d.xml.depth(); }

// The skipped element has ended.
inline void endSkip(Decoder& d) { d.skipDepth = 0; }

// The root element has been opened.
inline void openRoot(Decoder& d) { d.place = Place::Root; }

// A worksheet named `name` (a view that outlives the workbook) begins.
inline void openSheet(Decoder& d, std::string_view name) {
  d.sheet = Sheet{};
  d.sheet.name = name;
  d.rowMarks.clear();
  d.rowNumber = 0;
  d.keepSheet = !*d.keep || (*d.keep)(name);
  d.place = Place::Sheet;
}

// The worksheet ends: its rows are made and it joins the workbook.
inline void closeSheet(Decoder& d) {
  Sheet& sheet = d.sheet;
  sheet.rows.assign(d.rowMarks.begin(), d.rowMarks.end());
  d.out->sheets.push_back(std::move(sheet));
  d.place = Place::Root;
}

inline void openTable(Decoder& d) {
  d.columnsNamed = 0;
  d.place = Place::Table;
}

// A Column element of the table (keepLooks only): it names `span` + 1 columns from `index`
// (1-based; 0 for the one after the last named), hidden or not.
inline void noteColumns(Decoder& d, std::int64_t index, std::int64_t span, bool hidden) {
  const std::int64_t first = index > 0 ? index : clampedAdd(d.columnsNamed, 1);
  d.columnsNamed = clampedAdd(first, span);
  if (hidden && d.keepSheet) d.sheet.looks.hiddenColumns.push_back(ColumnSpan{first - 1, clampedAdd(span, 1)});
}

inline void closeTable(Decoder& d) { d.place = Place::Sheet; }

// The worksheet has an AutoFilter (keepLooks only): the rows it hides are filtered out.
inline void noteAutoFilter(Decoder& d) {
  if (d.keepSheet) d.sheet.looks.autoFilter = true;
}

// A row begins; `index` is its Index attribute, 0 when it has none or an unusable one.
// A row without one stands one below the previous row of the worksheet. `hidden` is read
// only when keepLooks.
inline void openRow(Decoder& d, std::int64_t index, bool hidden) {
  d.rowPosition = d.sheet.rowCount;
  if (hidden && d.keepSheet) d.sheet.looks.hiddenRows.push_back(d.rowPosition);
  d.rowHidden = hidden;
  d.rowIndex = index;
  d.previousRowNumber = d.rowNumber;
  d.rowNumber = index > 0 ? index : clampedAdd(d.rowNumber, 1);
  startChunkRow(d.cells);
  d.cellsInRow = 0;
  d.columnCarry = 0;
  d.place = Place::Row;
}

// Whether a row opened now with `index` (as openRow takes it) would stand past a worksheet's
// last row.
inline bool rowPastLast(const Decoder& d, std::int64_t index) {
  return (index > 0 ? index : clampedAdd(d.rowNumber, 1)) > kMaxRows;
}

// The 0-based column `cell` takes when it joins the current row next.
inline std::int64_t nextCellColumn(const Decoder& d, const Cell& cell) {
  return nextColumn(cell, static_cast<std::int64_t>(d.cellsInRow), d.columnCarry).column;
}

// A cell joins the current row: the column carry moves past it.
inline void countCell(Decoder& d, const Cell& cell) {
  d.columnCarry = nextColumn(cell, static_cast<std::int64_t>(d.cellsInRow), d.columnCarry).offset;
  ++d.cellsInRow;
}

inline void closeRow(Decoder& d) {
  if (d.keepSheet) {
    closeChunkRow(d.rowMarks, d.cells, d.rowPosition, d.rowNumber, d.previousRowNumber, d.dropEmptyCells);
    ++d.sheet.rowCount;
  }
  d.place = Place::Table;
}

// A cell of the current row that storedAsItStands leaves, before it is counted (kept sheets
// only): stored, or with dropEmptyCells counted without a record when it may cost none. Out of
// line (decode_workbook.cpp): few cells come here.
void storeOtherCell(Decoder& d, const Cell& cell, bool looked);

// A kept cell's look, when there is anything to keep; before the cell is stored and counted.
// Returns whether a look was noted for the cell.
inline bool noteLook(Decoder& d, const Cell& cell, CellLook look) {
  if (look.type == CellType::Number) look.numberText = numberTextOf(cell.value);
  if (!look.any()) return false;
  const bool looked = look.shownOtherwise();
  if (looked) d.sheet.looks.cells.push_back(LookedCell{d.rowPosition, d.cellsInRow, look});
  if (look.mergeDown > 0) {
    const std::int64_t column = nextCellColumn(d, cell);
    d.sheet.looks.merges.push_back(MergedArea{d.rowNumber, clampedAdd(d.rowNumber, look.mergeDown), column,
                                              clampedAdd(column, std::max<std::int64_t>(cell.mergeAcross, 0))});
  }
  return looked;
}

// A replayed number cell's look, worked out from its text, when it shows otherwise than the
// table gets it; before the cell is stored (kept sheets only). The only look a replayed cell has.
// Returns whether one was noted.
inline bool noteNumberLook(Decoder& d, std::string_view value, std::string_view numberFormat) {
  CellLook look;
  look.type = CellType::Number;
  look.numberFormat = numberFormat;
  look.numberText = numberTextOf(value);
  if (look.numberText == NumberText::AsShown) return false;
  d.sheet.looks.cells.push_back(LookedCell{d.rowPosition, d.cellsInRow, look});
  return true;
}

// A whole cell of the current row, read at once: what its start tags say, and its text. Such
// a cell has no look to keep (those are read by the event loop) but a replayed number's
// (`looked`: noteNumberLook noted one).
inline void appendCell(Decoder& d, const Cell& head, std::string_view value, bool looked = false) {
  if (d.keepSheet) {
    if (storedAsItStands(d.cells, value)) {
      *chunkCellRoom(d.out->cellChunks, d.cells) = Cell{value, head.index, head.mergeAcross};
    } else {
      storeOtherCell(d, Cell{value, head.index, head.mergeAcross}, looked);
    }
  }
  countCell(d, head);
}

// A cell begins whose content is still to be read; `cell` and `look` hold what its start
// tag says (and its Data's, when that was read with it).
inline void openCell(Decoder& d, const Cell& cell, const CellLook& look) {
  d.cell = cell;
  d.cellLook = look;
  d.place = Place::Cell;
}

// The open cell ends and joins its row.
inline void closeCell(Decoder& d) {
  if (d.keepSheet) {
    const bool looked = d.keepLooks && noteLook(d, d.cell, d.cellLook);
    if (storedAsItStands(d.cells, d.cell.value)) {
      *chunkCellRoom(d.out->cellChunks, d.cells) = d.cell;
    } else {
      storeOtherCell(d, d.cell, looked);
    }
  }
  countCell(d, d.cell);
  d.place = Place::Row;
}

// A Data element has just been opened inside the open cell, whether its start tag was
// read or replayed; `type` is what it says (keepLooks only: else String).
inline void openData(Decoder& d, CellType type) {
  d.cellLook.type = type;
  d.cellLook.formulaWithoutResult = false;  // the Data is the formula's result
  // The last Data of a cell gives its text, so each one starts afresh.
  d.valueView = {};
  d.value.clear();
  d.valueGathered = false;
  d.dataDepth = d.xml.depth();
  d.xml.setWantText(d.keepSheet);
  d.place = Place::Data;
}

// A piece of the Data element's text: `raw` as written, `plain` when it is the text itself,
// `cdata` when it is a CDATA section.
inline void addText(Decoder& d, std::string_view raw, bool plain, bool cdata) {
  if (!d.valueGathered) {
    if (d.valueView.empty() && plain) {
      d.valueView = raw;
      return;
    }
    d.value.assign(d.valueView);
    d.valueGathered = true;
  }
  if (plain) {
    d.value.append(raw);
  } else {
    appendXmlText(d.value, raw, !cdata);
  }
}

// The Data element ends: its text becomes the open cell's.
inline void closeData(Decoder& d) {
  if (d.keepSheet) d.cell.value = d.valueGathered ? keepText(*d.out, d.value) : d.valueView;
  d.xml.setWantText(false);
  d.place = Place::Cell;
}

// What a start tag the reader just gave means at the decoder's place (not while skipping).
void decodeStartTag(Decoder& d);

// Right after a Data start tag: when the element holds one plain run of text, takes it,
// the Data end tag and, when it follows at once, the cell's end tag.
void readPlainData(Decoder& d);

}  // namespace langexport
