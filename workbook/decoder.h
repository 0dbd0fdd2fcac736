#pragma once
// The decoder's state between the reader's events, shared by the event loop and the
// fast path that reads whole cells at once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/table_memo.h"
#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"
#include "workbook/xml_reader.h"

namespace langexport {

// Where the decoder stands on the one path it reads: root, Worksheet, Table, Row, Cell, Data.
enum class Place { Prolog, Root, Sheet, Table, Row, Cell, Data };

struct Decoder {
  XmlReader xml;
  Workbook* out = nullptr;
  const SheetFilter* keep = nullptr;
  bool replayRows = true;

  Place place = Place::Prolog;
  std::size_t skipDepth = 0;  // depth of the element being skipped whole; 0 when none
  std::size_t dataDepth = 0;  // depth of the Data element being read

  Sheet sheet;
  bool keepSheet = true;
  std::vector<std::size_t> rowSizes;  // cells per row of the sheet, in order
  std::size_t rowStart = 0;           // first cell of the current row in sheet.cellStore
  Cell cell;

  // The text of the Data element being read: a view while it is one verbatim piece,
  // else gathered in `value`.
  std::string_view valueView;
  std::string value;
  bool valueGathered = false;
  std::string scratch;  // an attribute value with references or carriage returns resolved

  TableMemo heads;  // rows' and cells' start tags read before, for readPlainRows
};

// What a start tag the reader just gave means at the decoder's place (not while skipping).
void decodeStartTag(Decoder& d);

// Right after a Data start tag: when the element holds one plain run of text, takes it,
// the Data end tag and, when it follows at once, the cell's end tag.
void readPlainData(Decoder& d);

// A Data element has just been opened inside the cell being read (d.cell): sets the state
// decodeStartTag leaves after it, whether the start tags were read or replayed.
void beginData(Decoder& d);

}  // namespace langexport
