// libFuzzer target for the .xlsx reader: the input read as a whole archive, and placed as the
// worksheet, the shared strings and the styles of an archive that is otherwise well formed.
// Nothing may crash, leak or hang, and a failure always says something; rows and string items
// read whole give what reading them event by event gives, and worksheets inflated ahead on a
// thread of their own what inflating each in its turn gives, and parts read through a tiny
// window while they inflate what reading each whole gives. Rows holding their texts inline (any
// script, references, escapes) are read whole too: fuzz/xlsx_seeds starts the fuzzer on them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/sheet_pictures.h"
#include "testkit/zip_writer.h"
#include "workbook/decode_workbook.h"
#include "xlsx/decode_xlsx.h"

namespace {

using namespace langexport;

void require(bool condition) {
  if (!condition) std::abort();
}

bool sameFailure(const DecodeFailure& a, const DecodeFailure& b) {
  return a.failed == b.failed && a.cutShort == b.cutShort && a.offset == b.offset && a.reason == b.reason &&
         a.inArchive == b.inArchive && a.part == b.part && a.partLine == b.partLine && a.inSheet == b.inSheet &&
         a.sheetName == b.sheetName && a.rowNumber == b.rowNumber && a.column == b.column;
}

// A part's damaged compressed bytes: which fault the library and the streaming decoder meet
// first can differ (the library reads zero bits past a stream's end), so there a verdict of
// damaged bytes from either way stands for the other's failure of the same part.
bool sameFailureThroughWindow(const DecodeFailure& windowed, const DecodeFailure& whole) {
  if (sameFailure(windowed, whole)) return true;
  constexpr std::string_view kDamaged = "the entry's compressed bytes are damaged";
  if (!windowed.failed || !whole.failed || windowed.part != whole.part) return false;
  return windowed.reason.find(kDamaged) != std::string::npos || whole.reason.find(kDamaged) != std::string::npos;
}

bool sameBook(const Workbook& x, const Workbook& y) {
  if (x.sheets.size() != y.sheets.size()) return false;
  for (std::size_t s = 0; s < x.sheets.size(); ++s) {
    const Sheet& a = x.sheets[s];
    const Sheet& b = y.sheets[s];
    if (a.name != b.name || a.rows.size() != b.rows.size()) return false;
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
      if (a.rows[r].number != b.rows[r].number || a.rows[r].cells().size() != b.rows[r].cells().size()) return false;
      for (std::size_t c = 0; c < a.rows[r].cells().size(); ++c) {
        const Cell& p = a.rows[r].cells()[c];
        const Cell& q = b.rows[r].cells()[c];
        if (p.value != q.value || p.index != q.index || p.mergeAcross != q.mergeAcross) return false;
      }
    }
  }
  return true;
}

void decodeOnce(std::string_view bytes) {
  Workbook book;
  const DecodeFailure failure = decodeXlsx(bytes, book);
  require(failure.ok() || !describeDecodeFailure(bytes, failure).empty());
  for (const Sheet& sheet : book.sheets) {
    for (const Row& row : sheet.rows) require(row.number > 0);
  }
  // Read event by event, and with the looks the check asks for kept (both ways), the cells and
  // how reading ends are the same; the looks agree, and each stands inside its sheet.
  Workbook eventByEvent;
  require(sameFailure(decodeXlsx(bytes, eventByEvent, {}, DecodeOptions{false, false, true}), failure));
  require(sameBook(book, eventByEvent));
  Workbook looked;
  require(sameFailure(decodeXlsx(bytes, looked, {}, DecodeOptions{true, true, true}), failure));
  require(sameBook(book, looked));
  // Empty rows and cells dropped, read whole or event by event: every position the same.
  for (const bool quick : {true, false}) {
    DecodeOptions dropping{quick, quick, true};
    dropping.dropEmptyCells = true;
    Workbook dropped;
    require(sameFailure(decodeXlsx(bytes, dropped, {}, dropping), failure));
    require(dropped.sheets.size() == looked.sheets.size());
    for (std::size_t s = 0; s < looked.sheets.size(); ++s) {
      require(testkit::positionsPicture(dropped.sheets[s]) == testkit::positionsPicture(looked.sheets[s]));
      require(testkit::looksPicture(dropped.sheets[s]) == testkit::looksPicture(looked.sheets[s]));
    }
  }
  // Worksheets inflated ahead on a thread of their own: the same again.
  DecodeOptions ahead;
  ahead.inflateAheadFrom = 0;
  Workbook threaded;
  require(sameFailure(decodeXlsx(bytes, threaded, {}, ahead), failure));
  require(sameBook(book, threaded));
  // Every part read through a tiny window while it inflates, looks kept or not: the same again.
  for (const bool looks : {false, true}) {
    DecodeOptions windowed{true, true, looks};
    windowed.windowFrom = 0;
    windowed.windowBytes = looks ? 16 : 61;
    Workbook through;
    require(sameFailureThroughWindow(decodeXlsx(bytes, through, {}, windowed), failure));
    require(sameBook(book, through));
    if (!looks) continue;
    require(through.sheets.size() == looked.sheets.size());
    for (std::size_t s = 0; s < looked.sheets.size(); ++s) {
      require(testkit::looksPicture(through.sheets[s]) == testkit::looksPicture(looked.sheets[s]));
    }
  }
  for (std::size_t s = 0; s < looked.sheets.size(); ++s) {
    const Sheet& a = looked.sheets[s];
    const SheetLooks& x = a.looks;
    const SheetLooks& y = eventByEvent.sheets[s].looks;
    require(x.cells.size() == y.cells.size() && x.hiddenRows == y.hiddenRows &&
            x.hiddenColumns.size() == y.hiddenColumns.size() && x.merges.size() == y.merges.size());
    for (std::size_t k = 0; k < x.cells.size(); ++k) {
      require(x.cells[k].row == y.cells[k].row && x.cells[k].cell == y.cells[k].cell &&
              x.cells[k].look.type == y.cells[k].look.type && x.cells[k].look.numberFormat == y.cells[k].look.numberFormat);
      require(x.cells[k].row < rowCount(a) && x.cells[k].cell < rowAt(a, x.cells[k].row).cells().size());
    }
    for (const std::size_t row : x.hiddenRows) require(row < rowCount(a));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  decodeOnce(input);
  std::vector<testkit::ZipItem> parts = testkit::xlsxItems(
      {testkit::XlsxSheet{"S", "<row r=\"1\"><c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c></row>"}}, {"<t>x</t>"},
      "<cellXfs><xf numFmtId=\"14\"/></cellXfs>");
  for (testkit::ZipItem& part : parts) {
    if (part.name == "xl/workbook.xml" || part.name == "xl/_rels/workbook.xml.rels") continue;
    const std::string kept = part.bytes;
    part.bytes = input;
    decodeOnce(testkit::zipArchive(parts));
    part.bytes = kept;
  }
  return 0;
}
