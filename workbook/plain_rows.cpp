#include "workbook/plain_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "workbook/cell_text.h"
#include "simd/blocks.h"
#include "simd/scan.h"

namespace langexport {
namespace {

// Whether the general reader, asked for its next event at `at`, can only give a start tag
// (or fail): '<' not followed by '/', '!' or '?'.
bool startTagAt(const char* s, std::size_t at) {
  return s[at] == '<' && s[at + 1] != '/' && s[at + 1] != '!' && s[at + 1] != '?';
}

// The end tags that close such a cell right after its text, kept when they fit the one
// 16-byte compare the fast path makes.
void keepCellEndTags(TableHead& head, std::string_view dataName, std::string_view cellName) {
  head.endTagsLength = 0;
  const std::size_t length = dataName.size() + cellName.size() + 6;
  if (length > kCellEndBytes) return;
  char* e = head.endTags;
  *e++ = '<';
  *e++ = '/';
  e = std::copy(dataName.begin(), dataName.end(), e);
  *e++ = '>';
  *e++ = '<';
  *e++ = '/';
  e = std::copy(cellName.begin(), cellName.end(), e);
  *e = '>';
  head.endTagsLength = static_cast<std::uint8_t>(length);
}

// Tags whose bytes are not kept: the general reader reads them as the event loop would,
// and they are kept when they are one of the shapes the fast path knows, ending where
// expected: a Row start tag (in a table), or in a row a Cell start tag, either empty or
// followed at once by its Data start tag.
// Returns whether `head` was filled.
bool learnHead(Decoder& d, std::size_t at, std::size_t firstGt, std::size_t length, TableHead& head) {
  XmlReader& x = d.xml;
  const char* s = x.input().data();
  const char* p = s + at;
  x.resumeAt(at);
  const Place place = d.place;
  head.place = static_cast<std::uint8_t>(place);
  if (x.next() != XmlEvent::StartTag) return false;
  decodeStartTag(d);
  if (place == Place::Table) {
    // A hidden row is noted by the event loop only, so that replayed rows need no look.
    if (d.place != Place::Row || x.closesAtOnce() || x.pos() != at + length || d.rowHidden) return false;
    keepHeadBytes(head, p, length);
    head.kind = HeadKind::Row;
    head.nameLength = static_cast<std::uint8_t>(x.name().size());
    head.rowIndex = d.rowIndex;
    return true;
  }
  if (d.place != Place::Cell || x.pos() != at + firstGt + 1) return false;
  const std::string_view cellName = x.name();
  if (x.closesAtOnce()) {
    // The event loop takes the empty cell's end from here.
    if (length != firstGt + 1 || d.cellLook.any()) return false;
    keepHeadBytes(head, p, length);
    head.kind = HeadKind::EmptyCell;
    head.cell = d.cell;
    return true;
  }
  if (!startTagAt(s, x.pos())) return false;
  if (x.next() != XmlEvent::StartTag) return false;
  decodeStartTag(d);
  if (d.place != Place::Data) return false;
  // Cells with a look to keep (the check's numbers, errors, merges) are read by the event loop
  // alone; a number whose look its text decides is kept, and its look noted where it is replayed.
  const bool numberData = d.cellLook.type == CellType::Number && !d.cellLook.any();
  const bool kept = !x.closesAtOnce() && x.pos() == at + length && (!d.cellLook.any() || numberData);
  if (kept) {
    const std::string_view dataName = x.name();
    keepHeadBytes(head, p, length);
    head.kind = HeadKind::Cell;
    head.nameLength = static_cast<std::uint8_t>(cellName.size());
    head.dataNameAt = static_cast<std::uint8_t>(dataName.data() - p);
    head.dataNameLength = static_cast<std::uint8_t>(dataName.size());
    head.cell = d.cell;
    head.numberData = numberData;
    head.numberFormat = numberData ? d.cellLook.numberFormat : std::string_view{};
    keepCellEndTags(head, dataName, cellName);
  }
  readPlainData(d);
  return kept;
}

// A kept cell head whose content needs the general reading: the cell and its Data are
// opened as the general reading would have opened them, for the event loop to go on.
void openCellAndData(Decoder& d, const char* p, const TableHead& head) {
  XmlReader& x = d.xml;
  x.openElement(std::string_view(p + 1, head.nameLength));
  x.openElement(std::string_view(p + head.dataNameAt, head.dataNameLength));
  CellLook look;
  look.numberFormat = head.numberFormat;
  openCell(d, head.cell, look);
  openData(d, head.numberData ? CellType::Number : CellType::String);
}

// The kept head that starts at p (the input's byte `at`, after blanks from `pos`), read at
// the decoder's place. When there is none it returns null with the reader where the event
// loop goes on: after the tags it learned, or at `pos` when they are no head it knows.
TableHead* findHead(Decoder& d, const char* p, std::size_t pos, std::size_t at, std::size_t n) {
  const auto notAHead = [&d, pos] {
    d.xml.resumeAt(pos);
    return nullptr;
  };
  std::uint64_t closes = byteMask64(p, '>');
  if (closes == 0) return notAHead();
  const std::size_t firstGt = static_cast<std::size_t>(std::countr_zero(closes));
  std::size_t length = firstGt + 1;
  // In a row, a cell's start tag and its Data's are looked up together; with a
  // Formula, a MergeAcross or rich text they run past the first 64 bytes.
  if (d.place == Place::Row && p[firstGt - 1] != '/') {
    closes &= closes - 1;
    if (closes != 0) {
      length = static_cast<std::size_t>(std::countr_zero(closes)) + 1;
    } else {
      if (n - at < kHeadBytes) return notAHead();
      const std::uint64_t farCloses = byteMask64(p + kShortHeadBytes, '>');
      if (farCloses == 0) return notAHead();
      length = kShortHeadBytes + static_cast<std::size_t>(std::countr_zero(farCloses)) + 1;
    }
  }
  TableHead* set = nullptr;
  TableHead* found = lookUpHead(d.heads, p, length, set);
  // A head means what it means at the place it was read from only.
  if (found != nullptr && found->place == static_cast<std::uint8_t>(d.place)) return found;
  TableHead fresh;
  if (learnHead(d, at, firstGt, length, fresh)) keepHead(set, fresh);
  return nullptr;
}

// Where the guess for the next head is kept: at a table's level the last row's head, in a
// row the head of the same cell of the last row (none past kGuessedCells). Guesses point
// only at heads found, and a slot once filled stays filled.
TableHead** guessFor(Decoder& d) {
  if (d.place != Place::Row) return &d.heads.rowGuess;
  return d.cellsInRow < kGuessedCells ? &d.heads.cellGuesses[d.cellsInRow] : nullptr;
}

}  // namespace

void readPlainRows(Decoder& d) {
  XmlReader& x = d.xml;
  if (!x.ready()) return;
  const char* s = x.input().data();
  const std::size_t n = x.input().size();
  std::size_t pos = x.pos();
  // Every read below stays within the kShortHeadBytes after a tag's '<', or is checked.
  while (n - pos >= kShortHeadBytes) {
    const unsigned other = ~spaceMask16(s + pos) & 0xFFFFu;
    if (other == 0) break;
    const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(other));
    if (n - at < kShortHeadBytes) break;
    const char* p = s + at;
    if (p[0] != '<' || p[1] == '!' || p[1] == '?') break;
    if (p[1] == '/') {
      if (d.place != Place::Row) break;
      x.resumeAt(at);
      // A row's end tag: its name stands earlier in the input, and kShortHeadBytes are here.
      if (!x.readShortEndTagHere()) break;
      closeRow(d);
      pos = x.pos();
      continue;
    }
    // When these bytes are the head guessed from the last row, the length and the set need
    // not be worked out.
    TableHead** guess = guessFor(d);
    TableHead* found = guess != nullptr ? *guess : nullptr;
    if (found == nullptr || found->place != static_cast<std::uint8_t>(d.place) || found->length > kShortHeadBytes ||
        !isHeadAt(*found, p)) {
      found = findHead(d, p, pos, at, n);
      if (found == nullptr) return;
      if (guess != nullptr) *guess = found;
    }
    const std::size_t length = found->length;
    const TableHead& head = *found;
    // A row or cell past a worksheet's last is the event loop's to report.
    if (head.kind == HeadKind::Row ? rowPastLast(d, head.rowIndex) : nextCellColumn(d, head.cell) >= kMaxColumns) {
      x.resumeAt(at);
      return;
    }
    if (head.kind == HeadKind::Row) {
      x.openElement(std::string_view(p + 1, head.nameLength));
      openRow(d, head.rowIndex, false);
      pos = at + length;
      continue;
    }
    if (head.kind == HeadKind::EmptyCell) {
      appendCell(d, head.cell, {});
      pos = at + length;
      continue;
    }
    const std::size_t textAt = at + length;
    bool rewritten = false;
    const std::size_t shortLength = n - textAt >= 16 ? shortCellText(s + textAt) : kNotShort;
    std::size_t textEnd = textAt + shortLength;
    if (shortLength == kNotShort) {
      // Most longer texts, too, run plain up to their '<': the block scan alone finds it.
      textEnd = textStopWide(s, textAt, n);
      if (textEnd >= n || s[textEnd] != '<') textEnd = readCellTextFrom(s, textAt, textEnd, n, d.value, rewritten);
    }
    if (textEnd == 0 || head.endTagsLength == 0 || n - textEnd < kCellEndBytes ||
        !sameBytes16(s + textEnd, head.endTags, head.endTagsLength)) {
      x.resumeAt(textAt);
      openCellAndData(d, p, head);
      return;
    }
    if (d.keepSheet) {
      std::string_view value;
      if (rewritten) {
        value = keepText(*d.out, d.value);
      } else if (textEnd != textAt) {
        value = std::string_view(s + textAt, textEnd - textAt);
      }
      const bool looked = head.numberData && noteNumberLook(d, value, head.numberFormat);
      appendCell(d, head.cell, value, looked);
    }
    pos = textEnd + head.endTagsLength;
  }
  x.resumeAt(pos);
}

}  // namespace langexport
