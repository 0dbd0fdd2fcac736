// libFuzzer entry for decodeWorkbook: any bytes must decode or fail cleanly, and what
// decodes must hold together (valid UTF-8 texts, rows inside their sheet's cell store).
// It also holds the reader's fast byte scan to the byte-at-a-time one on the same input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workbook/decode_workbook.h"
#include "workbook/xml_chars.h"
#include "workbook/xml_scan.h"

namespace {

using namespace langexport;

void require(bool condition) {
  if (!condition) std::abort();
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

void checkExcel(const Excel& excel) {
  for (const Sheet& sheet : excel.Worksheets) {
    require(validUtf8(sheet.Name));
    std::size_t cells = 0;
    for (const Row& row : sheet.Rows) {
      require(row.Cells.empty() || (row.Cells.data() >= sheet.cellStore.data() &&
                                    row.Cells.data() + row.Cells.size() <= sheet.cellStore.data() + sheet.cellStore.size()));
      cells += row.Cells.size();
      for (const Cell& cell : row.Cells) require(validUtf8(cell.Value));
    }
    require(cells == sheet.cellStore.size());
  }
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
  for (std::size_t i = 0; i < n; i = skipTextBytewise(s, i, n, '<', '&', ']') + 1) {
    require(skipText(s, i, n, '<', '&', ']') == skipTextBytewise(s, i, n, '<', '&', ']'));
  }
  for (std::size_t i = 0; i < n; i = findEitherBytewise(s, i, n, '\r', '&') + 1) {
    require(findEither(s, i, n, '\r', '&') == findEitherBytewise(s, i, n, '\r', '&'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkScan(bytes);

  Excel all;
  const Status status = decodeWorkbook(bytes, all);
  require(status.ok() || !status.error.empty());
  checkExcel(all);

  // A filter changes which rows are stored, never whether or how decoding ends.
  Excel some;
  const SheetFilter evenNames = [](std::string_view name) { return name.size() % 2 == 0; };
  const Status filtered = decodeWorkbook(bytes, some, evenNames);
  require(filtered.error == status.error);
  require(some.Worksheets.size() == all.Worksheets.size());
  checkExcel(some);
  return 0;
}
