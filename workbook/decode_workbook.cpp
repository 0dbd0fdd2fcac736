#include "workbook/decode_workbook.h"

#include <memory>
#include <string>

#include "workbook/cell_number.h"
#include "workbook/decoder.h"
#include "workbook/plain_rows.h"
#include "workbook/xml_reader.h"
#include "workbook/xml_text.h"

namespace langexport {
namespace {

std::string_view attributeText(Decoder& d, const XmlAttribute& a) {
  if (a.plain) return a.raw;
  resolveXmlText(d.scratch, a.raw, false);
  return d.scratch;
}

void beginSheet(Decoder& d) {
  d.sheet = Sheet{};
  d.rowSizes.clear();
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (!hasLocalName(a.name, "Name")) continue;
    d.sheet.name = a.plain ? a.raw : keepText(*d.out, attributeText(d, a));
  }
  d.keepSheet = !*d.keep || (*d.keep)(d.sheet.name);
}

void endSheet(Decoder& d) {
  Sheet& sheet = d.sheet;
  // The cell store is complete and will not move again, so the rows can point into it now.
  sheet.rows.reserve(d.rowSizes.size());
  std::size_t first = 0;
  for (const std::size_t size : d.rowSizes) {
    sheet.rows.push_back(Row{std::span<const Cell>(sheet.cellStore.data() + first, size)});
    first += size;
  }
  d.out->sheets.push_back(std::move(sheet));
}

// Index and MergeAcross; every written copy is applied in turn, so the last one stands.
bool beginCell(Decoder& d) {
  d.cell = Cell{};
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (hasLocalName(a.name, "Index")) {
      const std::string_view text = attributeText(d, a);
      if (!readIndex(text, d.cell.index)) {
        d.xml.fail(static_cast<std::size_t>(a.raw.data() - d.xml.input().data()),
                "invalid Index \"" + std::string(text) + "\"");
        return false;
      }
    } else if (hasLocalName(a.name, "MergeAcross")) {
      d.cell.mergeAcross = readMergeAcross(attributeText(d, a));
    }
  }
  return true;
}

// The table says how many rows and columns it spans: room for that many cells saves
// moving the store while it fills. Only a hint, so it is held to what the rest of the
// document could hold, and an unreadable one is passed over.
void reserveCells(Decoder& d) {
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  for (const XmlAttribute& a : d.xml.attributes()) {
    if (hasLocalName(a.name, "ExpandedRowCount")) {
      rows = readMergeAcross(attributeText(d, a));
    } else if (hasLocalName(a.name, "ExpandedColumnCount")) {
      columns = readMergeAcross(attributeText(d, a));
    }
  }
  if (rows <= 0 || columns <= 0) return;
  constexpr std::size_t kLeastCellBytes = 16;
  const std::size_t most = (d.xml.input().size() - d.xml.pos()) / kLeastCellBytes;
  const auto wanted = static_cast<std::uint64_t>(rows) > most / static_cast<std::uint64_t>(columns)
                          ? most
                          : static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  d.sheet.cellStore.reserve(wanted);
}

// A piece of a Data element's text: `raw` as written, `plain` when it is the text itself.
void addText(Decoder& d, std::string_view raw, bool plain, bool cdata) {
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

void endData(Decoder& d) {
  if (d.keepSheet) d.cell.value = d.valueGathered ? keepText(*d.out, d.value) : d.valueView;
  d.xml.setWantText(false);
}

void endCell(Decoder& d) {
  if (d.keepSheet) d.sheet.cellStore.push_back(d.cell);
  d.place = Place::Row;
}

// An element the decoder does not read at this place: pass over it and all inside it.
void skip(Decoder& d) { d.skipDepth = d.xml.depth(); }

}  // namespace

void beginData(Decoder& d) {
  // The last Data of a cell gives its text, so each one starts afresh.
  d.valueView = {};
  d.value.clear();
  d.valueGathered = false;
  d.dataDepth = d.xml.depth();
  d.xml.setWantText(d.keepSheet);
  d.place = Place::Data;
}

void decodeStartTag(Decoder& d) {
  const std::string_view name = d.xml.name();
  switch (d.place) {
    case Place::Prolog:
      d.place = Place::Root;
      return;
    case Place::Root:
      if (!hasLocalName(name, "Worksheet")) return skip(d);
      beginSheet(d);
      d.place = Place::Sheet;
      return;
    case Place::Sheet:
      if (!hasLocalName(name, "Table")) return skip(d);
      if (d.keepSheet) reserveCells(d);
      d.place = Place::Table;
      return;
    case Place::Table:
      if (!hasLocalName(name, "Row")) return skip(d);
      d.rowStart = d.sheet.cellStore.size();
      d.place = Place::Row;
      return;
    case Place::Row:
      if (!hasLocalName(name, "Cell")) return skip(d);
      if (!beginCell(d)) return;
      d.place = Place::Cell;
      return;
    case Place::Cell:
      if (!hasLocalName(name, "Data")) return skip(d);
      beginData(d);
      return;
    case Place::Data:
      return;  // rich-text runs: their text is part of the cell's text
  }
}

namespace {

void onEnd(Decoder& d) {
  switch (d.place) {
    case Place::Prolog:
    case Place::Root:
      return;
    case Place::Sheet:
      endSheet(d);
      d.place = Place::Root;
      return;
    case Place::Table:
      d.place = Place::Sheet;
      return;
    case Place::Row:
      if (d.keepSheet) d.rowSizes.push_back(d.sheet.cellStore.size() - d.rowStart);
      d.place = Place::Table;
      return;
    case Place::Cell:
      endCell(d);
      return;
    case Place::Data:
      if (d.xml.depth() != d.dataDepth) return;
      endData(d);
      d.place = Place::Cell;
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
  // What onEnd does for Data, kept apart so that onEnd stays inline in the main loop.
  if (d.xml.depth() != d.dataDepth) return;
  endData(d);
  d.place = Place::Cell;
  // Mostly </Cell> follows at once.
  if (d.xml.readEndTagHere()) endCell(d);
}

namespace {

Status decode(std::string_view bytes, Workbook& out, const SheetFilter& keep, const DecodeOptions& options) {
  out = Workbook{};
  // Large (the kept tags), so on the heap rather than the caller's stack.
  const auto decoder = std::make_unique<Decoder>();
  Decoder& d = *decoder;
  d.out = &out;
  d.keep = &keep;
  d.replayRows = options.replayRows;
  d.xml.start(bytes, options.replayTags);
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
          onEnd(d);
        } else if (d.xml.depth() == d.skipDepth) {
          d.skipDepth = 0;
        }
        break;
      case XmlEvent::Text:
        addText(d, d.xml.text(), d.xml.textPlain(), d.xml.textCData());
        break;
      case XmlEvent::End:
        return Status::success();
      case XmlEvent::Failed:
        return Status::failure(describeXmlFailure(bytes, d.xml.failure()));
    }
  }
}

}  // namespace

Status decodeWorkbook(std::string_view bytes, Workbook& out, const SheetFilter& keep, const DecodeOptions& options) {
  return decode(bytes, out, keep, options);
}

}  // namespace langexport
