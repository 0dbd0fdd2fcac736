// libFuzzer entry for decodeWorkbook: any bytes must decode or fail cleanly, and what
// decodes must hold together (valid UTF-8 texts, rows inside their sheet's cell store).
// It also holds the reader's fast byte scan to the byte-at-a-time one on the same input,
// and its shortcuts (replayed tags, plain content read at once) to its plain reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workbook/decode_workbook.h"
#include "xml/chars.h"
#include "xml/reader.h"
#include "simd/scan.h"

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

// `indexWritten`: the document holds the word Index somewhere; without it rows are
// numbered 1, 2, 3, ... in every worksheet.
void checkExcel(const Workbook& excel, bool indexWritten) {
  for (const Sheet& sheet : excel.sheets) {
    require(validUtf8(sheet.name));
    std::size_t cells = 0;
    std::int64_t previous = 0;
    for (const Row& row : sheet.rows) {
      require(row.number >= 1 && (indexWritten || row.number == previous + 1));
      previous = row.number;
      require(row.cells.empty() || (row.cells.data() >= sheet.cellStore.data() &&
                                    row.cells.data() + row.cells.size() <= sheet.cellStore.data() + sheet.cellStore.size()));
      cells += row.cells.size();
      for (const Cell& cell : row.cells) require(validUtf8(cell.value));
    }
    require(cells == sheet.cellStore.size());
  }
}

// A failure says where it stands in a way that holds together.
void checkFailure(const DecodeFailure& f) {
  if (f.ok()) {
    require(f.reason.empty() && f.rowNumber == 0 && f.column == -1 && !f.inSheet);
    return;
  }
  require(!f.reason.empty() && f.rowNumber >= 0 && f.column >= -1);
  if (!f.inSheet) require(f.sheetName.empty() && f.rowNumber == 0 && f.column == -1);
  if (f.rowNumber == 0) require(f.column == -1);
}

bool sameFailure(const DecodeFailure& a, const DecodeFailure& b) {
  return a.failed == b.failed && a.noElement == b.noElement && a.offset == b.offset && a.reason == b.reason &&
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
    if (a == XmlEvent::Failed) require(describeXmlFailure(bytes, fresh.failure()) == describeXmlFailure(bytes, replaying.failure()));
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
    if (a == XmlEvent::Failed) require(describeXmlFailure(bytes, stepping.failure()) == describeXmlFailure(bytes, taking.failure()));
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkScan(bytes);
  checkTagReplay(bytes);
  checkPlainContent(bytes);

  Workbook all;
  const DecodeFailure status = decodeWorkbook(bytes, all);
  require(status.ok() || !describeDecodeFailure(bytes, status).empty());
  checkFailure(status);
  const bool indexWritten = bytes.find("Index") != std::string_view::npos;
  checkExcel(all, indexWritten);

  // Rows and cells read whole from heads read before give what reading tag by tag gives.
  Workbook afresh;
  require(sameFailure(decodeWorkbook(bytes, afresh, {}, DecodeOptions{false, false}), status));
  require(afresh.sheets.size() == all.sheets.size());
  for (std::size_t s = 0; s < all.sheets.size(); ++s) {
    const Sheet& x = all.sheets[s];
    const Sheet& y = afresh.sheets[s];
    require(x.name == y.name && x.rows.size() == y.rows.size());
    for (std::size_t r = 0; r < x.rows.size(); ++r) {
      require(x.rows[r].cells.size() == y.rows[r].cells.size() && x.rows[r].number == y.rows[r].number);
      for (std::size_t c = 0; c < x.rows[r].cells.size(); ++c) {
        const Cell& a = x.rows[r].cells[c];
        const Cell& b = y.rows[r].cells[c];
        require(a.value == b.value && a.index == b.index && a.mergeAcross == b.mergeAcross);
      }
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
  checkExcel(some, indexWritten);
  return 0;
}
