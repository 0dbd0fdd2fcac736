// libFuzzer target for the .xlsx reader: the input read as a whole archive, and placed as the
// worksheet, the shared strings and the styles of an archive that is otherwise well formed.
// Nothing may crash, leak or hang, and a failure always says something.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/zip_writer.h"
#include "workbook/decode_workbook.h"
#include "xlsx/decode_xlsx.h"

namespace {

using namespace langexport;

void require(bool condition) {
  if (!condition) std::abort();
}

void decodeOnce(std::string_view bytes) {
  Workbook book;
  const DecodeFailure failure = decodeXlsx(bytes, book);
  require(failure.ok() || !describeDecodeFailure(bytes, failure).empty());
  for (const Sheet& sheet : book.sheets) {
    for (const Row& row : sheet.rows) require(row.number > 0);
  }
  // Keeping the looks the check asks for changes neither the cells nor how reading ends, and
  // every looked cell and hidden row is one of the sheet's.
  Workbook looked;
  const DecodeFailure withLooks = decodeXlsx(bytes, looked, {}, true);
  require(withLooks.failed == failure.failed && withLooks.reason == failure.reason && withLooks.part == failure.part);
  require(looked.sheets.size() == book.sheets.size());
  for (std::size_t s = 0; s < book.sheets.size(); ++s) {
    const Sheet& a = book.sheets[s];
    const Sheet& b = looked.sheets[s];
    require(a.rows.size() == b.rows.size());
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
      require(a.rows[r].number == b.rows[r].number && a.rows[r].cells.size() == b.rows[r].cells.size());
      for (std::size_t c = 0; c < a.rows[r].cells.size(); ++c) {
        require(a.rows[r].cells[c].value == b.rows[r].cells[c].value && a.rows[r].cells[c].index == b.rows[r].cells[c].index);
      }
    }
    for (const LookedCell& cell : b.looks.cells) require(cell.row < b.rows.size() && cell.cell < b.rows[cell.row].cells.size());
    for (const std::size_t row : b.looks.hiddenRows) require(row < b.rows.size());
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
