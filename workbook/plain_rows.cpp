#include "workbook/plain_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "workbook/cell_text.h"
#include "workbook/xml_tag_match.h"

namespace langexport {
namespace {

// Whether the general reader, asked for its next event at `at`, can only give a start tag
// (or fail): '<' not followed by '/', '!' or '?'.
bool startTagAt(const char* s, std::size_t at) {
  return s[at] == '<' && s[at + 1] != '/' && s[at + 1] != '!' && s[at + 1] != '?';
}

// A row tag whose bytes are not kept: the general reader reads it as the event loop would,
// and it is kept when it opens a row and ends at its first '>'.
void learnRowHead(Decoder& d, std::size_t at, std::size_t length, RowHead& head) {
  XmlReader& x = d.xml;
  x.pos = at;
  if (nextXml(x) != XmlEvent::StartTag) return;
  decodeStartTag(d);
  if (d.place != Place::Row || x.closePending || x.pos != at + length) return;
  std::memcpy(head.bytes, x.input.data() + at, kHeadBytes);
  head.length = static_cast<std::uint8_t>(length);
  head.nameLength = static_cast<std::uint8_t>(x.open.back().size());
}

void rememberCellHead(const Decoder& d, const char* p, std::size_t firstGt, std::size_t length, CellHead& head) {
  const std::string_view cellName = d.xml.open[d.xml.open.size() - 2];
  const std::string_view dataName = d.xml.open.back();
  std::memcpy(head.bytes, p, kHeadBytes);
  head.length = static_cast<std::uint8_t>(length);
  head.cellNameLength = static_cast<std::uint8_t>(cellName.size());
  head.dataNameAt = static_cast<std::uint8_t>(firstGt + 2);
  head.dataNameLength = static_cast<std::uint8_t>(dataName.size());
  head.idx = d.cell.Idx;
  head.mergeAcross = d.cell.MergeAcross;
  head.endTagsLength = 0;
  const std::size_t endLength = dataName.size() + cellName.size() + 6;
  if (endLength > kCellEndBytes) return;
  char* e = head.endTags;
  *e++ = '<';
  *e++ = '/';
  e = std::copy(dataName.begin(), dataName.end(), e);
  *e++ = '>';
  *e++ = '<';
  *e++ = '/';
  e = std::copy(cellName.begin(), cellName.end(), e);
  *e = '>';
  head.endTagsLength = static_cast<std::uint8_t>(endLength);
}

// A cell head whose bytes are not kept: the general reader reads its start tags as the
// event loop would, and the head is kept when it is a Cell start tag ending at its first
// '>' with the Data start tag right after it, ending at the second.
void learnCellHead(Decoder& d, std::size_t at, std::size_t firstGt, std::size_t secondGt, CellHead& head) {
  XmlReader& x = d.xml;
  const char* s = x.input.data();
  x.pos = at;
  if (nextXml(x) != XmlEvent::StartTag) return;
  decodeStartTag(d);
  if (d.place != Place::Cell || x.closePending || x.pos != at + firstGt + 1 || !startTagAt(s, x.pos)) return;
  if (nextXml(x) != XmlEvent::StartTag) return;
  decodeStartTag(d);
  if (d.place != Place::Data) return;
  if (!x.closePending && x.pos == at + secondGt + 1) rememberCellHead(d, s + at, firstGt, secondGt + 1, head);
  readPlainData(d);
}

// A kept cell head whose content needs the general reading: the cell and its Data are
// opened as the general reading would have opened them, for the event loop to go on.
void openCell(Decoder& d, const char* p, const CellHead& head) {
  XmlReader& x = d.xml;
  x.open.emplace_back(p + 1, head.cellNameLength);
  x.open.emplace_back(p + head.dataNameAt, head.dataNameLength);
  x.name = x.open.back();
  x.depth = x.open.size();
  d.cell = Cell{{}, head.idx, head.mergeAcross};
  beginData(d);
}

// The end tag of the open row at p, as the general reading would take it: returns its
// length, or 0 when it is written otherwise.
std::size_t rowEndTag(const XmlReader& x, const char* p) {
  const std::string_view name = x.open.back();
  if (name.size() > kHeadBytes - 3 || std::memcmp(p + 2, name.data(), name.size()) != 0 || p[2 + name.size()] != '>') return 0;
  return name.size() + 3;
}

}  // namespace

void readPlainRows(Decoder& d) {
  XmlReader& x = d.xml;
  if (x.failed || x.closePending || !x.rememberTags) return;
  const char* s = x.input.data();
  const std::size_t n = x.input.size();
  std::size_t pos = x.pos;
  // Every read below stays within the kHeadBytes after a tag's '<', or is checked.
  while (n - pos >= kHeadBytes) {
    const unsigned other = ~spaceMask16(s + pos) & 0xFFFFu;
    if (other == 0) break;
    const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(other));
    if (n - at < kHeadBytes) break;
    const char* p = s + at;
    if (p[0] != '<' || p[1] == '!' || p[1] == '?') break;
    if (p[1] == '/') {
      if (d.place != Place::Row) break;
      const std::size_t length = rowEndTag(x, p);
      if (length == 0) break;
      if (d.keepSheet) d.rowSizes.push_back(d.sheet.cellStore.size() - d.rowStart);
      x.open.pop_back();
      d.place = Place::Table;
      pos = at + length;
      continue;
    }
    std::uint64_t closes = byteMask64(p, '>');
    if (closes == 0) break;
    const std::size_t firstGt = static_cast<std::size_t>(std::countr_zero(closes));
    if (d.place == Place::Table) {
      RowHead& head = d.heads.rows[rowHeadSlot(p, firstGt + 1)];
      if (head.length != firstGt + 1 || !sameBytes64(head.bytes, p, firstGt + 1)) {
        learnRowHead(d, at, firstGt + 1, head);
        return;
      }
      x.open.emplace_back(p + 1, head.nameLength);
      d.rowStart = d.sheet.cellStore.size();
      d.place = Place::Row;
      pos = at + head.length;
      continue;
    }
    closes &= closes - 1;
    if (closes == 0) break;
    const std::size_t length = static_cast<std::size_t>(std::countr_zero(closes)) + 1;
    if (length < kCellHeadMin) break;
    CellHead& head = d.heads.cells[cellHeadSlot(p, length)];
    if (head.length != length || !sameBytes64(head.bytes, p, length)) {
      learnCellHead(d, at, firstGt, length - 1, head);
      return;
    }
    const std::size_t textAt = at + length;
    bool rewritten = false;
    const std::size_t textEnd = readCellText(s, textAt, n, d.value, rewritten);
    if (textEnd == 0 || head.endTagsLength == 0 || n - textEnd < kCellEndBytes ||
        !sameBytes16(s + textEnd, head.endTags, head.endTagsLength)) {
      x.pos = textAt;
      openCell(d, p, head);
      return;
    }
    if (d.keepSheet) {
      std::string_view value;
      if (rewritten) {
        value = keepText(*d.out, d.value);
      } else if (textEnd != textAt) {
        value = std::string_view(s + textAt, textEnd - textAt);
      }
      d.sheet.cellStore.push_back(Cell{value, head.idx, head.mergeAcross});
    }
    pos = textEnd + head.endTagsLength;
  }
  x.pos = pos;
}

}  // namespace langexport
