#include "workbook/decode_workbook.h"

#include <algorithm>
#include <memory>
#include <string>

#include "workbook/cell_number.h"
#include "workbook/decoder.h"
#include "workbook/next_column.h"
#include "workbook/plain_rows.h"
#include "text/escape.h"
#include "xml/reader.h"

namespace langexport {
namespace {

std::string_view attributeText(Decoder& d, const XmlAttribute& a) {
  if (a.plain) return a.raw;
  resolveXmlText(d.scratch, a.raw, false);
  return d.scratch;
}

// The worksheet's Name; the last written copy stands.
std::string_view sheetName(Decoder& d) {
  std::string_view name;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (!hasLocalName(a.name, "Name")) continue;
    name = a.plain ? a.raw : keepText(*d.out, attributeText(d, a));
  }
  return name;
}

// Hidden="1" (or "true"), as Excel writes it on rows and columns.
bool isHidden(std::string_view text) {
  text = trimSpaces(text);
  return text == "1" || text == "true";
}

// A row's Index, read like a cell's; one that names no row (unreadable, zero or below) is
// passed over, since rows are only numbered, never placed, by it. `hidden` is read when
// keepLooks.
std::int64_t rowIndex(Decoder& d, bool& hidden) {
  std::int64_t index = 0;
  hidden = false;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (hasLocalName(a.name, "Index")) {
      if (!readIndex(attributeText(d, a), index) || index < 0) index = 0;
    } else if (d.keepLooks && hasLocalName(a.name, "Hidden")) {
      hidden = isHidden(attributeText(d, a));
    }
  }
  return index;
}

// A Column element's Index, Span and Hidden; unreadable numbers count as absent.
void readColumns(Decoder& d) {
  std::int64_t index = 0;
  std::int64_t span = 0;
  bool hidden = false;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (hasLocalName(a.name, "Index")) {
      if (!readIndex(attributeText(d, a), index) || index < 0) index = 0;
    } else if (hasLocalName(a.name, "Span")) {
      span = std::max<std::int64_t>(readMergeAcross(attributeText(d, a)), 0);
    } else if (hasLocalName(a.name, "Hidden")) {
      hidden = isHidden(attributeText(d, a));
    }
  }
  noteColumns(d, index, span, hidden);
}

// A Data element's Type, when keepLooks.
CellType dataType(Decoder& d) {
  if (!d.keepLooks) return CellType::String;
  CellType type = CellType::String;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (!hasLocalName(a.name, "Type")) continue;
    const std::string_view text = attributeText(d, a);
    type = text == "Number"     ? CellType::Number
           : text == "DateTime" ? CellType::DateTime
           : text == "Boolean"  ? CellType::Boolean
           : text == "Error"    ? CellType::Error
                                : CellType::String;
  }
  return type;
}

// Index and MergeAcross (with keepLooks also StyleID and MergeDown); every written copy is
// applied in turn, so the last one stands. `indexWritten` is the Index as written, which a
// failure past the last column names.
bool readCellHead(Decoder& d, Cell& cell, CellLook& look, std::int64_t& indexWritten) {
  look.numberFormat = d.defaultFormat.format;
  look.shownAs = d.defaultFormat.shownAs;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (d.keepLooks && hasLocalName(a.name, "StyleID")) {
      const StyleFormat style = formatOfStyle(d.styleFormats, attributeText(d, a));
      look.numberFormat = style.format;
      look.shownAs = style.shownAs;
    } else if (d.keepLooks && hasLocalName(a.name, "Formula")) {
      look.formulaWithoutResult = true;  // until a Data element gives the result
    } else if (d.keepLooks && hasLocalName(a.name, "MergeDown")) {
      look.mergeDown = std::max<std::int64_t>(readMergeAcross(attributeText(d, a)), 0);
    } else if (hasLocalName(a.name, "Index")) {
      const std::string_view text = attributeText(d, a);
      if (!readIndex(text, indexWritten)) {
        d.xml.fail(static_cast<std::size_t>(a.raw.data() - d.xml.input().data()),
                   "invalid Index " + quoted(text, EscapeMode::FileBytes));
        return false;
      }
      cell.index = clampedColumnNumber(indexWritten);
    } else if (hasLocalName(a.name, "MergeAcross")) {
      cell.mergeAcross = clampedColumnNumber(readMergeAcross(attributeText(d, a)));
    }
  }
  return true;
}

// Where the start tag just read begins: its name follows the '<'.
std::size_t tagOffset(const Decoder& d) {
  const std::string_view input = d.xml.input();
  const std::string_view name = d.xml.name();
  if (name.data() > input.data() && name.data() <= input.data() + input.size()) {
    return static_cast<std::size_t>(name.data() - input.data()) - 1;
  }
  return d.xml.pos();
}

}  // namespace

void decodeStartTag(Decoder& d) {
  const std::string_view name = d.xml.name();
  switch (d.place) {
    case Place::Prolog:
      return openRoot(d);
    case Place::Root:
      if (!hasLocalName(name, "Worksheet")) return skipElement(d);
      return openSheet(d, sheetName(d));
    case Place::Sheet:
      if (d.keepLooks && hasLocalName(name, "AutoFilter")) noteAutoFilter(d);
      if (!hasLocalName(name, "Table")) return skipElement(d);
      return openTable(d);
    case Place::Table: {
      if (!hasLocalName(name, "Row")) {
        if (d.keepLooks && hasLocalName(name, "Column")) readColumns(d);
        return skipElement(d);
      }
      bool hidden = false;
      const std::int64_t index = rowIndex(d, hidden);
      const bool past = rowPastLast(d, index);
      openRow(d, index, hidden);
      if (past) d.xml.fail(tagOffset(d), rowPastLastReason(d.rowNumber));
      return;
    }
    case Place::Row: {
      if (!hasLocalName(name, "Cell")) return skipElement(d);
      Cell cell;
      CellLook look;
      std::int64_t indexWritten = 0;
      if (!readCellHead(d, cell, look, indexWritten)) return;
      const std::int64_t column = indexWritten > cell.index ? indexWritten - 1 : nextCellColumn(d, cell);
      openCell(d, cell, look);
      if (column >= kMaxColumns) d.xml.fail(tagOffset(d), columnPastLastReason(clampedAdd(column, 1)));
      return;
    }
    case Place::Cell:
      if (!hasLocalName(name, "Data")) return skipElement(d);
      return openData(d, dataType(d));
    case Place::Data:
      return;  // rich-text runs: their text is part of the cell's text
  }
}

void storeOtherCell(Decoder& d, const Cell& cell, bool looked) {
  storeChunkCell(d.out->cellChunks, d.cells, cell, looked, d.dropEmptyCells, nextCellColumn(d, cell));
}

namespace {

void decodeEndTag(Decoder& d) {
  switch (d.place) {
    case Place::Prolog:
    case Place::Root:
      return;
    case Place::Sheet:
      return closeSheet(d);
    case Place::Table:
      return closeTable(d);
    case Place::Row:
      return closeRow(d);
    case Place::Cell:
      return closeCell(d);
    case Place::Data:
      if (d.xml.depth() == d.dataDepth) closeData(d);
      return;
  }
}

}  // namespace

// Inside Data, an element whose content is one plain run of text: the Text and EndTag
// events it stands for, and the cell's end tag when it follows at once, are handled here
// without being read one by one.
void readPlainData(Decoder& d) {
  std::string_view text;
  if (!d.xml.readPlainContent(text)) return;
  if (!text.empty() && d.xml.wantText()) addText(d, text, true, false);
  // What decodeEndTag does for Data, kept apart so that decodeEndTag stays inline in the main loop.
  if (d.xml.depth() != d.dataDepth) return;
  closeData(d);
  // Mostly </Cell> follows at once.
  if (d.xml.readEndTagHere()) closeCell(d);
}

namespace {

// The column of the cell being read, from the cells of its row so far; -1 when no cell is
// open or the sheet's cells are not stored.
std::int64_t openColumn(const Decoder& d) {
  if (!d.keepSheet || (d.place != Place::Cell && d.place != Place::Data)) return -1;
  return nextCellColumn(d, d.cell);
}

DecodeFailure failureOf(const Decoder& d) {
  const XmlFailure& x = d.xml.failure();
  DecodeFailure failure;
  failure.failed = true;
  failure.noElement = x.noElement;
  failure.cutShort = x.cutShort;
  failure.offset = x.offset;
  // Where the bytes ran out, what the reader says of the last of them (a character cut in
  // two reads as invalid UTF-8) would send the designer looking for a wrong cell.
  failure.reason = x.cutShort ? std::string(kCutShortReason) : x.reason;
  if (d.place >= Place::Sheet) {
    failure.inSheet = true;
    failure.sheetName = d.sheet.name;
  }
  if (d.place >= Place::Row) failure.rowNumber = d.rowNumber;
  failure.column = openColumn(d);
  return failure;
}

}  // namespace

std::string describeDecodeFailure(std::string_view bytes, const DecodeFailure& failure) {
  if (failure.inArchive) {
    if (failure.part.empty()) return failure.reason;
    const std::string line = failure.partLine > 0 ? " line " + std::to_string(failure.partLine) : "";
    return escaped(failure.part, EscapeMode::FileBytes) + line + ": " + failure.reason;
  }
  return describeXmlFailure(bytes, XmlFailure{failure.offset, failure.reason, failure.noElement});
}

DecodeFailure decodeWorkbook(std::string_view bytes, Workbook& out, const SheetFilter& keep,
                             const DecodeOptions& options) {
  // Large (the kept tags), so on the heap rather than the caller's stack; not zero-filled
  // first (each workbook's fill was 7 M instructions in the large benchmark's run), since a
  // kept tag's bytes are read only once its slot holds it.
  const auto decoder = std::make_unique_for_overwrite<Decoder>();
  Decoder& d = *decoder;
  startDecoder(d, bytes, out, keep, options);
  for (;;) {
    if ((d.place == Place::Row || d.place == Place::Table) && d.skipDepth == 0 && d.replayRows) readPlainRows(d);
    switch (d.xml.next()) {
      case XmlEvent::StartTag:
        if (d.skipDepth == 0) {
          decodeStartTag(d);
          if (d.place == Place::Data) readPlainData(d);
        }
        break;
      case XmlEvent::EndTag:
        if (d.skipDepth == 0) {
          decodeEndTag(d);
        } else if (d.xml.depth() == d.skipDepth) {
          endSkip(d);
        }
        break;
      case XmlEvent::Text:
        addText(d, d.xml.text(), d.xml.textPlain(), d.xml.textCData());
        break;
      case XmlEvent::End:
        return DecodeFailure{};
      case XmlEvent::Failed:
        return failureOf(d);
    }
  }
}

}  // namespace langexport
