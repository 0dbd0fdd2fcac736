#include "workbook/plain_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "workbook/xml_scan.h"
#include "workbook/xml_tag_match.h"

namespace langexport {
namespace {

// Keeps what the general reading of a cell's two start tags found, for the same bytes to
// be applied again without reading them.
void rememberCellHead(const Decoder& d, const char* p, std::size_t firstGt, std::size_t length, CellHead& head) {
  const std::string_view cellName = d.xml.open[d.xml.open.size() - 2];
  const std::string_view dataName = d.xml.open.back();
  std::memcpy(head.bytes, p, kCellHeadBytes);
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

// A cell whose head is not kept: the general reader reads its start tags as the event loop
// would, and the head is kept when it is a Cell start tag ending at its first '>' with the
// Data start tag right after it, ending at the second.
void learnCellHead(Decoder& d, std::size_t at, std::size_t firstGt, std::size_t secondGt, CellHead& head) {
  XmlReader& x = d.xml;
  const char* s = x.input.data();
  x.pos = at;
  if (nextXml(x) != XmlEvent::StartTag) return;
  decodeStartTag(d);
  if (d.place != Place::Cell || x.closePending || x.pos != at + firstGt + 1) return;
  // The next event must be the Data start tag itself, not text, a comment or an end tag.
  if (s[x.pos] != '<' || s[x.pos + 1] == '/' || s[x.pos + 1] == '!' || s[x.pos + 1] == '?') return;
  if (nextXml(x) != XmlEvent::StartTag) return;
  decodeStartTag(d);
  if (d.place != Place::Data) return;
  if (!x.closePending && x.pos == at + secondGt + 1) rememberCellHead(d, s + at, firstGt, secondGt + 1, head);
  readPlainData(d);
}

// A kept head whose content is more than one plain run of text: the cell and its Data are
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

}  // namespace

void readPlainCells(Decoder& d) {
  XmlReader& x = d.xml;
  if (x.failed || x.closePending || !x.rememberTags) return;
  const char* s = x.input.data();
  const std::size_t n = x.input.size();
  std::size_t pos = x.pos;
  // Every block read below stays within the kCellHeadBytes after a cell's '<', or is checked.
  while (n - pos >= kCellHeadBytes) {
    const unsigned other = ~spaceMask16(s + pos) & 0xFFFFu;
    if (other == 0) break;
    const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(other));
    if (n - at < kCellHeadBytes) break;
    const char* p = s + at;
    if (p[0] != '<' || p[1] == '/' || p[1] == '!' || p[1] == '?') break;
    std::uint64_t closes = byteMask64(p, '>');
    const std::size_t firstGt = static_cast<std::size_t>(std::countr_zero(closes));
    closes &= closes - 1;
    if (closes == 0) break;
    const std::size_t length = static_cast<std::size_t>(std::countr_zero(closes)) + 1;
    if (length < kCellHeadMin) break;
    CellHead& head = d.cellHeads.slots[cellHeadSlot(p, length)];
    if (head.length != length || !sameBytes64(head.bytes, p, length)) {
      learnCellHead(d, at, firstGt, length - 1, head);
      return;
    }
    const std::size_t textAt = at + length;
    const std::size_t textEnd = skipText(s, textAt, n, '<', '&', ']');
    if (head.endTagsLength == 0 || n - textEnd < kCellEndBytes ||
        !sameBytes16(s + textEnd, head.endTags, head.endTagsLength)) {
      x.pos = textAt;
      openCell(d, p, head);
      return;
    }
    if (d.keepSheet) {
      const std::string_view value = textEnd == textAt ? std::string_view{} : std::string_view(s + textAt, textEnd - textAt);
      d.sheet.cellStore.push_back(Cell{value, head.idx, head.mergeAcross});
    }
    pos = textEnd + head.endTagsLength;
  }
  x.pos = pos;
}

}  // namespace langexport
