// libFuzzer entry for decodeWorkbook: any bytes must decode or fail cleanly, and what
// decodes must hold together (valid UTF-8 texts, rows inside their sheet's cell store).
// The check's worksheet findings run over what decodes, and must point inside it.
// It also holds the reader's fast byte scan to the byte-at-a-time one on the same input,
// and its shortcuts (replayed tags, plain content read at once) to its plain reading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/check_pass.h"
#include "check/finding_format.h"
#include "check/key_scan.h"
#include "config/paths.h"
#include "rules/row_texts.h"
#include "testkit/sheet_pictures.h"
#include "workbook/decode_workbook.h"
#include "workbook/row_columns.h"
#include "xml/chars.h"
#include "xml/reader.h"
#include "simd/bytes_held.h"
#include "simd/scan.h"

namespace {

using namespace langexport;

// `what` names the requirement, so that a crash report says which one failed.
void require(bool condition, const char* what = "") {
  if (condition) return;
  std::fprintf(stderr, "requirement failed: %s\n", what);
  std::abort();
}

bool validUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    char32_t c = 0;
    const std::size_t len = readUtf8(p, end, c);
    if (len == 0) return false;
    p += len;
  }
  return true;
}

// Whether the cells lie within one of the workbook's cell chunks.
bool inOneChunk(const Workbook& book, std::span<const Cell> cells) {
  for (const CellChunk& chunk : book.cellChunks) {
    const Cell* first = chunk.cells.get();
    if (cells.data() >= first && cells.data() + cells.size() <= first + chunk.size) return true;
  }
  return false;
}

// `indexWritten`: the document holds the word Index somewhere; without it rows are
// numbered 1, 2, 3, ... in every worksheet.
void checkDecodedBook(const Workbook& book, bool indexWritten) {
  std::vector<std::span<const Cell>> spans;  // every row's cells, which no other row's share
  for (const Sheet& sheet : book.sheets) {
    require(validUtf8(sheet.name));
    std::size_t next = 0;  // the least position the next record may have
    for (const Row& row : sheet.rows) {
      require(row.number >= 1 && (indexWritten || row.number == static_cast<std::int64_t>(row.position) + 1));
      require(row.position >= next && row.position < rowCount(sheet));
      next = row.position + 1;
      if (!row.cells().empty()) {
        require(inOneChunk(book, row.cells()));
        spans.push_back(row.cells());
      }
      for (const Cell& cell : row.cells()) require(validUtf8(cell.value));
    }
    require(sheet.cellStore.empty());
  }
  std::sort(spans.begin(), spans.end(), [](auto a, auto b) { return a.data() < b.data(); });
  for (std::size_t k = 1; k < spans.size(); ++k) require(spans[k - 1].data() + spans[k - 1].size() <= spans[k].data());
}

// A failure says where it stands in a way that holds together.
void checkFailure(const DecodeFailure& f) {
  if (f.ok()) {
    require(f.reason.empty() && f.rowNumber == 0 && f.column == -1 && !f.inSheet);
    return;
  }
  require(!f.reason.empty() && f.rowNumber >= 0 && f.column >= -1);
  if (f.cutShort) require(!f.noElement && f.reason == kCutShortReason, "a cut-short failure says so");
  if (!f.inSheet) require(f.sheetName.empty() && f.rowNumber == 0 && f.column == -1);
  if (f.rowNumber == 0) require(f.column == -1);
}

bool sameLooks(const SheetLooks& a, const SheetLooks& b) {
  if (a.cells.size() != b.cells.size() || a.hiddenRows != b.hiddenRows || a.hiddenColumns.size() != b.hiddenColumns.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.cells.size(); ++k) {
    const LookedCell& x = a.cells[k];
    const LookedCell& y = b.cells[k];
    if (x.row != y.row || x.cell != y.cell || x.look.type != y.look.type || x.look.numberFormat != y.look.numberFormat ||
        x.look.mergeDown != y.look.mergeDown) {
      return false;
    }
  }
  if (a.merges.size() != b.merges.size()) return false;
  for (std::size_t k = 0; k < a.merges.size(); ++k) {
    const MergedArea& x = a.merges[k];
    const MergedArea& y = b.merges[k];
    if (x.firstRow != y.firstRow || x.lastRow != y.lastRow || x.firstColumn != y.firstColumn || x.lastColumn != y.lastColumn) {
      return false;
    }
  }
  for (std::size_t k = 0; k < a.hiddenColumns.size(); ++k) {
    if (a.hiddenColumns[k].first != b.hiddenColumns[k].first || a.hiddenColumns[k].count != b.hiddenColumns[k].count) {
      return false;
    }
  }
  return true;
}

bool sameFailure(const DecodeFailure& a, const DecodeFailure& b) {
  return a.failed == b.failed && a.noElement == b.noElement && a.cutShort == b.cutShort && a.offset == b.offset &&
         a.reason == b.reason &&
         a.inSheet == b.inSheet && a.sheetName == b.sheetName && a.rowNumber == b.rowNumber && a.column == b.column;
}

void checkScan(std::string_view bytes) {
  const char* s = bytes.data();
  const std::size_t n = bytes.size();
  const char stops[][3] = {{'<', '&', ']'}, {'"', '&', '<'}, {'-', '-', '-'}, {'?', '?', '?'}};
  for (const auto& stop : stops) {
    for (std::size_t i = 0; i < n; i = skipPlainBytewise(s, i, n, stop[0], stop[1], stop[2]) + 1) {
      require(skipPlain(s, i, n, stop[0], stop[1], stop[2]) == skipPlainBytewise(s, i, n, stop[0], stop[1], stop[2]));
    }
  }
  for (std::size_t i = 0; i < n;) {
    bool fast = false;
    bool slow = false;
    const std::size_t end = skipSpaceRunBytewise(s, i, n, slow);
    require(skipSpaceRun(s, i, n, fast) == end && fast == slow);
    i = end + 1;
  }
  for (std::size_t i = 0; i < n; i = skipTextBytewise(s, i, n) + 1) {
    require(skipText(s, i, n) == skipTextBytewise(s, i, n));
  }
  for (std::size_t i = 0; i < n; i = textStopBytewise(s, i, n) + 1) {
    const std::size_t end = textStopBytewise(s, i, n);
    require(textStop(s, i, n) == end && textStopWide(s, i, n) == end);
  }
  for (std::size_t i = 0; i < n; i = findEitherBytewise(s, i, n, '\r', '&') + 1) {
    require(findEither(s, i, n, '\r', '&') == findEitherBytewise(s, i, n, '\r', '&'));
  }
  for (std::size_t i = 0; i < n && i < 40; ++i) require(countByte(s + i, n - i, '\n') == countByteBytewise(s + i, n - i, '\n'));
  // The check's look at a text: pieces of every length up to 40, from every eighth byte.
  const HeldBytes asked = {{'{', '%', '\\', '<', '[', ',', '\n', '\r'}};
  for (std::size_t i = 0; i < n; i += 8) {
    const std::size_t length = std::min(n - i, (i / 8) % 41);
    require(bytesHeld(s + i, length, asked) == bytesHeldBytewise(s + i, length, asked));
  }
  // Keys are short: pieces of every length up to 40, from every eighth byte.
  for (std::size_t i = 0; i < n; i += 8) {
    const std::string_view key = bytes.substr(i, (i / 8) % 41);
    const KeyScan fast = scanKey(key);
    const KeyScan plain = scanKeyPlain(key);
    require(fast.hash == plain.hash && fast.comma == plain.comma && fast.lineBreak == plain.lineBreak);
  }
}

// The reader's replay of start tags read before changes none of its events.
void checkTagReplay(std::string_view bytes) {
  XmlReader fresh;
  XmlReader replaying;
  fresh.start(bytes, false);
  replaying.start(bytes);
  fresh.setWantText(true);
  replaying.setWantText(true);
  for (;;) {
    const XmlEvent a = fresh.next();
    const XmlEvent b = replaying.next();
    require(a == b && fresh.pos() == replaying.pos() && fresh.name() == replaying.name() && fresh.depth() == replaying.depth());
    if (a == XmlEvent::StartTag) {
      require(fresh.attributes().size() == replaying.attributes().size());
      for (std::size_t k = 0; k < fresh.attributes().size(); ++k) {
        const XmlAttribute& x = fresh.attributes()[k];
        const XmlAttribute& y = replaying.attributes()[k];
        require(x.name.data() == y.name.data() && x.name.size() == y.name.size() && x.raw.data() == y.raw.data() &&
                x.raw.size() == y.raw.size() && x.plain == y.plain);
      }
    }
    if (a == XmlEvent::Text) require(fresh.text().data() == replaying.text().data() && fresh.text().size() == replaying.text().size());
    if (a == XmlEvent::Failed) {
      require(describeXmlFailure(bytes, fresh.failure()) == describeXmlFailure(bytes, replaying.failure()));
      require(fresh.failure().cutShort == replaying.failure().cutShort);
    }
    if (a == XmlEvent::End || a == XmlEvent::Failed) return;
  }
}

// Reading an element's plain content and end tag at once, and an end tag that follows at
// once, where the reader offers it, reports what reading them event by event reports.
void checkPlainContent(std::string_view bytes) {
  XmlReader stepping;
  XmlReader taking;
  stepping.start(bytes);
  taking.start(bytes);
  stepping.setWantText(true);
  taking.setWantText(true);
  for (;;) {
    const XmlEvent a = stepping.next();
    const XmlEvent b = taking.next();
    require(a == b && stepping.pos() == taking.pos() && stepping.name() == taking.name() && stepping.depth() == taking.depth());
    if (a == XmlEvent::Text) require(stepping.text().data() == taking.text().data() && stepping.text().size() == taking.text().size());
    if (a == XmlEvent::Failed) {
      require(describeXmlFailure(bytes, stepping.failure()) == describeXmlFailure(bytes, taking.failure()));
      require(stepping.failure().cutShort == taking.failure().cutShort);
    }
    if (a == XmlEvent::End || a == XmlEvent::Failed) return;
    if (a != XmlEvent::StartTag) continue;
    const std::size_t before = taking.pos();
    std::string_view text;
    if (!taking.readPlainContent(text)) {
      require(taking.pos() == before);
      continue;
    }
    if (!text.empty()) {
      require(stepping.next() == XmlEvent::Text && stepping.textPlain() && !stepping.textCData());
      require(stepping.text().data() == text.data() && stepping.text().size() == text.size());
    }
    require(stepping.next() == XmlEvent::EndTag);
    require(stepping.pos() == taking.pos() && stepping.name() == taking.name() && stepping.depth() == taking.depth());
    if (!taking.readEndTagHere()) {
      require(taking.pos() == stepping.pos());
      continue;
    }
    require(stepping.next() == XmlEvent::EndTag);
    require(stepping.pos() == taking.pos() && stepping.name() == taking.name() && stepping.depth() == taking.depth());
  }
}

// A document that decodes, cut at a few places before its root ends, fails as cut short (or,
// cut before its first start tag ends, as holding no element); the same cut followed by a
// byte never allowed anywhere fails, and not as cut short.
void checkCuts(std::string_view bytes) {
  XmlReader reader;
  reader.start(bytes);
  std::size_t firstTagEnd = 0;
  for (XmlEvent event = reader.next(); event != XmlEvent::End; event = reader.next()) {
    require(event != XmlEvent::Failed, "a document that decodes reads whole");
    if (event == XmlEvent::StartTag && firstTagEnd == 0) firstTagEnd = reader.pos();
  }
  const std::size_t rootEnd = reader.pos();
  for (const std::size_t back : {rootEnd / 4, rootEnd / 2, rootEnd - rootEnd / 4, std::size_t{3}, std::size_t{2},
                                 std::size_t{1}}) {
    if (back == 0 || back > rootEnd) continue;
    const std::string cut(bytes.substr(0, rootEnd - back));
    Workbook book;
    const DecodeFailure f = decodeWorkbook(cut, book);
    require(f.cutShort || (f.noElement && cut.size() < firstTagEnd), "a cut document is cut short");
    const DecodeFailure spoiled = decodeWorkbook(cut + '\x01', book);
    require(spoiled.failed && !spoiled.cutShort, "bytes that go on are not cut short");
  }
}

constexpr std::string_view kFuzzName = "fuzz.xml";
constexpr std::string_view kMappingSheet = "language";
constexpr std::int64_t kFirstMappingExcelRow = 4;
constexpr std::int64_t kHeaderExcelRow = 2;

bool rowHasColumn(const Row& row, std::int64_t column) {
  for (RowColumns walk(row); walk.next();) {
    if (walk.column() == column) return true;
  }
  return false;
}

// The places of one worksheet, gathered once so that each finding is looked up, not searched.
struct SheetPlaces {
  std::set<std::int64_t> rows;                             // Excel row numbers
  std::set<std::int64_t> columns;                          // of any cell
  std::set<std::int64_t> headerColumns;                    // of the header row's cells
  std::set<std::pair<std::int64_t, std::int64_t>> cells;  // (row, column)
};

SheetPlaces placesOf(const Sheet& sheet) {
  SheetPlaces places;
  for (std::size_t k = 0; k < rowCount(sheet); ++k) {
    const Row row = rowAt(sheet, k);
    places.rows.insert(row.number);
    for (RowColumns walk(row); walk.next();) {
      places.columns.insert(walk.column());
      places.cells.emplace(row.number, walk.column());
      if (k == 1) places.headerColumns.insert(walk.column());
    }
  }
  return places;
}

// Whether `row` (Excel's number) is a row of the sheet and, when `column` >= 0, a cell of that
// row stands in that column, or the header row's does (an empty key or value is shown at the
// cell where it is missing, under its header). `row` 0 means any row: a whole column.
bool insideSheet(const SheetPlaces& places, std::int64_t row, std::int64_t column) {
  if (row == 0) return column < 0 || places.columns.count(column) != 0;
  if (places.rows.count(row) == 0) return false;
  return column < 0 || places.headerColumns.count(column) != 0 || places.cells.count({row, column}) != 0;
}

// A worksheet saved with fewer than two rows has no header row, and a missing header is
// then shown at the whole row where Excel's header row stands: empty, but in the sheet.
bool atMissingHeaderRow(const Sheet& sheet, std::int64_t row, std::int64_t column) {
  return rowCount(sheet) < 2 && row == kHeaderExcelRow && column < 0;
}

bool insideBook(const Workbook& book, const std::vector<SheetPlaces>& places, std::string_view name, std::int64_t row,
                std::int64_t column) {
  for (std::size_t k = 0; k < book.sheets.size(); ++k) {
    const Sheet& sheet = book.sheets[k];
    if (sheet.name != name) continue;
    if (insideSheet(places[k], row, column) || atMissingHeaderRow(sheet, row, column)) return true;
  }
  return false;
}

// The mapping workbook is not decoded here: its rows are the ones the pass was given.
bool insideMappingRows(const CheckPass& pass, const Finding& f) {
  if (f.sheet != kMappingSheet) return false;
  for (const MappingRowPlace& place : pass.mappingRows) {
    if (f.row != 0 && place.excelRow != f.row) continue;
    if (f.column < 0) return true;
    for (const std::int64_t column : place.columns) {
      if (column == f.column) return true;
    }
  }
  return false;
}

// Quotes the finding when it fails the requirement.
void requireOfFinding(bool condition, const Finding& f, const char* what) {
  if (!condition) std::fprintf(stderr, "%s", formatFindingLine(f).c_str());
  require(condition, what);
}

void requireOneLine(std::string_view text) {
  require(text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos, "one line");
}

// Header texts for the mappings: the first two cells of the header row (so that headers
// are found), fixed words, and a near miss, so that found, missing and misspelt headers all
// occur. Tables repeat across sheets, so keys meet keys of other sheets.
std::vector<SheetMapping> mappingsFor(const Sheet& sheet) {
  std::string first = "Key";
  std::string second = "Text";
  const Row header = rowCount(sheet) > 1 ? rowAt(sheet, 1) : Row{};
  if (rowCount(sheet) > 1) {
    const std::span<const Cell> cells = header.cells();
    if (!cells.empty()) first = std::string(cells[0].value);
    if (cells.size() > 1) second = std::string(cells[1].value);
  }
  return {{first, second, "t1"}, {"Key", "Text", "t2"}, {" key", second + " ", "t1"}, {first, first, "../t3"}};
}

// Runs the worksheet stage of the check over every sheet of `book`, each mapped as if the
// mapping workbook named it, and holds every finding to the document it names.
void checkFindings(const Workbook& book, bool chinese) {
  const std::string fuzzFile = std::string(kDesignDir) + std::string(kFuzzName);
  CheckPass pass;
  std::vector<Finding> findings;
  startCheckPass(pass, chinese ? MessageLanguage::Chinese : MessageLanguage::English,
                 [&findings](const Finding& f) { findings.push_back(f); });
  setMappingSheet(pass, kMappingSheet);
  std::int64_t mappingRow = kFirstMappingExcelRow;
  MappingTable mappings;
  for (const Sheet& sheet : book.sheets) {
    if (mappings.count(sheet.name) != 0) continue;
    std::vector<SheetMapping>& mapped = mappings[std::string(sheet.name)];
    mapped = mappingsFor(sheet);
    for (const SheetMapping& mapping : mapped) {
      MappingRowPlace row;
      row.sheet = std::string(sheet.name);
      row.mapping = mapping;
      row.excelRow = mappingRow++;
      for (std::size_t cell = 0; cell < kMappingCells; ++cell) row.columns[cell] = static_cast<std::int64_t>(cell);
      addMappingRow(pass, std::move(row));
    }
  }
  setMappings(pass, std::move(mappings));
  for (std::size_t k = 0; k < book.sheets.size(); ++k) {
    const Sheet& sheet = book.sheets[k];
    const auto mapped = pass.mappings.find(sheet.name);
    noteSheetFound(pass, sheet.name);
    SheetFindings found = checkSheet(pass, kFuzzName, fuzzFile, sheet, k, mapped->second);
    addSheetFindings(pass, fuzzFile, sheet, found);
  }

  std::vector<SheetPlaces> places;
  for (const Sheet& sheet : book.sheets) places.push_back(placesOf(sheet));
  for (const Finding& f : findings) {
    require(!f.message.empty() && !f.code.empty(), "a finding has a code and a message");
    requireOneLine(f.message);
    const std::string line = formatFindingLine(f);
    require(!line.empty() && line.back() == '\n', "a finding's line ends with a line feed");
    requireOneLine(std::string_view(line).substr(0, line.size() - 1));
    require(f.line == 0 && f.hasSheet, "a finding stands in a worksheet");
    if (f.file == kMappingWorkbookPath) {
      requireOfFinding(insideMappingRows(pass, f), f, "a mapping finding points at a mapping row");
    } else {
      requireOfFinding(f.file == fuzzFile && insideBook(book, places, f.sheet, f.row, f.column), f,
                       "a finding points inside the workbook");
    }
  }
  // Candidates for duplicate keys: rows that exist, with their key cell, and (the workbook
  // being small) the same key text in the same table.
  const DuplicateKeys::Candidates candidates = pass.keys.candidates();
  std::vector<std::size_t> rowsOf(candidates.groups);
  std::vector<std::string> firstKeyOf(candidates.groups);
  std::vector<std::uint32_t> firstPlaceOf(candidates.groups);
  for (std::size_t k = 0; k < candidates.rows.size(); ++k) {
    const DuplicateKeys::CandidateRow& candidate = candidates.rows[k];
    require(k == 0 || candidates.rows[k - 1].row < candidate.row, "candidates come in the order added");
    require(candidate.group < candidates.groups, "a candidate's group is counted");
    const DuplicateKeys::Occurrence at = pass.keys.occurrenceOf(candidate.row);
    require(at.place < pass.keyPlaces.size(), "a key's place is known");
    const KeyPlace& place = pass.keyPlaces[at.place];
    require(place.sheetIndex < book.sheets.size() && book.sheets[place.sheetIndex].name == place.sheet,
            "a key's worksheet exists");
    const Sheet& sheet = book.sheets[place.sheetIndex];
    require(at.rowPosition < rowCount(sheet), "a key's row exists");
    const Row keyRow = rowAt(sheet, at.rowPosition);
    require(rowHasColumn(keyRow, place.columns.keyColumn), "a key's cell exists");
    const std::string key = cleanValue(rowTexts(keyRow, place.columns).key);
    if (rowsOf[candidate.group]++ == 0) {
      firstKeyOf[candidate.group] = key;
      firstPlaceOf[candidate.group] = at.place;
    }
    require(!key.empty() && key == firstKeyOf[candidate.group] &&
                place.table == pass.keyPlaces[firstPlaceOf[candidate.group]].table,
            "a candidate group holds one key of one table");
  }
  for (const std::size_t rows : rowsOf) require(rows > 1, "a candidate group holds two rows or more");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkScan(bytes);
  checkTagReplay(bytes);
  checkPlainContent(bytes);

  // Looks kept, as the check decodes: the findings below read them.
  DecodeOptions withLooks;
  withLooks.keepLooks = true;
  Workbook all;
  const DecodeFailure status = decodeWorkbook(bytes, all, {}, withLooks);
  require(status.ok() || !describeDecodeFailure(bytes, status).empty());
  checkFailure(status);
  const bool indexWritten = bytes.find("Index") != std::string_view::npos;
  checkDecodedBook(all, indexWritten);
  checkFindings(all, size % 2 == 1);

  // Rows and cells read whole from heads read before give what reading tag by tag gives.
  Workbook afresh;
  require(sameFailure(decodeWorkbook(bytes, afresh, {}, DecodeOptions{false, false, true}), status));
  require(afresh.sheets.size() == all.sheets.size());
  for (std::size_t s = 0; s < all.sheets.size(); ++s) {
    const Sheet& x = all.sheets[s];
    const Sheet& y = afresh.sheets[s];
    require(x.name == y.name && x.rows.size() == y.rows.size());
    for (std::size_t r = 0; r < x.rows.size(); ++r) {
      require(x.rows[r].cells().size() == y.rows[r].cells().size() && x.rows[r].number == y.rows[r].number);
      for (std::size_t c = 0; c < x.rows[r].cells().size(); ++c) {
        const Cell& a = x.rows[r].cells()[c];
        const Cell& b = y.rows[r].cells()[c];
        require(a.value == b.value && a.index == b.index && a.mergeAcross == b.mergeAcross);
      }
    }
    require(sameLooks(x.looks, y.looks), "looks read whole and tag by tag agree");
  }

  // Empty rows and cells dropped, read whole or tag by tag: every position the same.
  for (const bool replay : {true, false}) {
    DecodeOptions dropping{replay, replay, true};
    dropping.dropEmptyCells = true;
    Workbook dropped;
    require(sameFailure(decodeWorkbook(bytes, dropped, {}, dropping), status));
    checkDecodedBook(dropped, indexWritten);
    require(dropped.sheets.size() == all.sheets.size());
    for (std::size_t s = 0; s < all.sheets.size(); ++s) {
      require(testkit::positionsPicture(dropped.sheets[s]) == testkit::positionsPicture(all.sheets[s]),
              "positions with empty rows and cells dropped");
      require(sameLooks(dropped.sheets[s].looks, all.sheets[s].looks), "looks with empty rows and cells dropped");
    }
  }

  // A filter changes which rows are stored, never whether or how decoding ends.
  Workbook some;
  const SheetFilter evenNames = [](std::string_view name) { return name.size() % 2 == 0; };
  const DecodeFailure filtered = decodeWorkbook(bytes, some, evenNames);
  // Only the column needs the stored cells.
  checkFailure(filtered);
  require(filtered.failed == status.failed && filtered.offset == status.offset && filtered.reason == status.reason &&
          filtered.inSheet == status.inSheet && filtered.sheetName == status.sheetName &&
          filtered.rowNumber == status.rowNumber);
  require(some.sheets.size() == all.sheets.size());
  checkDecodedBook(some, indexWritten);
  // Keeping looks changes no cell.
  for (std::size_t s = 0; s < some.sheets.size(); ++s) {
    const Sheet& x = some.sheets[s];
    if (!evenNames(x.name)) continue;
    require(x.looks.cells.empty() && x.looks.hiddenRows.empty() && x.looks.hiddenColumns.empty() && x.looks.merges.empty(),
            "looks are kept only when asked");
    const Sheet& y = all.sheets[s];
    require(x.rows.size() == y.rows.size(), "looks change no row");
    for (std::size_t r = 0; r < x.rows.size(); ++r) {
      require(x.rows[r].cells().size() == y.rows[r].cells().size() && x.rows[r].number == y.rows[r].number,
              "looks change no row");
      for (std::size_t c = 0; c < x.rows[r].cells().size(); ++c) {
        const Cell& a = x.rows[r].cells()[c];
        const Cell& b = y.rows[r].cells()[c];
        require(a.value == b.value && a.index == b.index && a.mergeAcross == b.mergeAcross, "looks change no cell");
      }
    }
  }

  if (status.ok()) checkCuts(bytes);
  return 0;
}
