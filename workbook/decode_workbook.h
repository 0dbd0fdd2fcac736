#pragma once
// decodeWorkbook: one forward pass over an XML Spreadsheet 2003 document.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "workbook/workbook.h"

namespace langexport {

// Says from a worksheet's Name whether its rows are worth storing.
using SheetFilter = std::function<bool(std::string_view name)>;

// How the decoder may take what it read before for the same bytes again. Both only make
// it faster: switched off (in tests) they must change nothing.
// Parts larger than this are read through a window of kPartWindowBytes: the common workbook's
// parts are read whole, as that is quickest, and a huge or padded one costs its window. Measured
// on the benchmark's one large workbook, the export on 15 processors (perf stat -r 15, wall and
// peak RSS): in Excel's layout (shared strings 22 MB, worksheet 24.8 MB) 0.128-0.132 s, 98 MB
// with both read whole, 0.139-0.142 s, 86 MB with 16 MiB here, 0.145 s, 82 MB with 8 (the
// stream's own decoder on the worksheet is the floor); as SheetJS writes it (worksheets 36 and
// 17.8 MB) 0.154 s with the second whole, 0.157 s through a window; as openpyxl writes it (53 and
// 25.2 MB) 0.185-0.189 s, 84 MB with both through windows, 0.194 s, 96 MB before either was read
// so. So parts up to 24 MiB are still read whole.
inline constexpr std::uint64_t kWindowedPartFrom = std::uint64_t{24} << 20;
inline constexpr std::size_t kPartWindowBytes = std::size_t{4} << 20;

struct DecodeOptions {
  bool replayTags = true;  // the reader replays short start tags it read before
  bool replayRows = true;  // rows and cells whose start tags were read before are taken whole
  // Keep each kept sheet's looks (cell types, number formats, merges down, hidden rows and
  // columns) beside its cells: the check asks, the export does not.
  bool keepLooks = false;
  // Cells that hold no text (nor a span, nor a look) cost no record, nor does a row left with
  // none that is numbered one below the row before: row positions and numbers, cell ordinals
  // and columns read the same (workbook/sheet_rows.h, RowColumns). The data workbooks are read
  // so; the mapping workbook is not, since it takes a row's cells by their place in it.
  bool dropEmptyCells = false;
  // A zipped workbook whose worksheet and shared strings parts declare at least this many
  // bytes inflates each worksheet on a thread of its own while the part before it is read
  // (0: always; SIZE_MAX: never, one part after another, which must give the same workbook).
  std::size_t inflateAheadFrom = std::size_t{512} << 10;
  // A zipped workbook's part that declares more than this many bytes is read through a window
  // of `windowBytes` while it inflates instead of held whole; the same workbook and failure
  // either way (tests and the fuzzer make both small to show it).
  std::uint64_t windowFrom = kWindowedPartFrom;
  std::size_t windowBytes = kPartWindowBytes;
};

// The reason given for a document whose bytes end before it does: the file is most likely
// being written while it is read, so the bytes that are there say nothing wrong.
inline constexpr std::string_view kCutShortReason =
    "the file ends in the middle of the XML (perhaps it is still being saved: save it again and run again)";

// Why and where decoding stopped.
struct DecodeFailure {
  bool failed = false;
  bool noElement = false;      // the document holds no element: text "EOF"
  bool cutShort = false;       // the bytes end inside the document; the reason is kCutShortReason
  std::size_t offset = 0;      // byte of the input where the failure was found
  std::string reason;          // e.g. `invalid Index "x"`
  // How far decoding got, for a designer who cannot read XML line numbers:
  bool inSheet = false;        // the failure stands inside a worksheet
  std::string sheetName;       // that worksheet's name (copied: the sheet is dropped)
  std::int64_t rowNumber = 0;  // Excel row number (1-based) of the row being read; 0 when none
  std::int64_t column = -1;    // column position (0 = A) of the cell being read; -1 when none or unknown
  // A zipped (.xlsx) workbook: the failure stands in one of its parts, or in the archive itself.
  bool inArchive = false;
  std::string part;            // the part's name in the archive; empty for the archive as a whole
  std::int64_t partLine = 0;   // the line within the part's XML; 0 when not in its XML
  bool noWorkbook = false;     // a zip archive holding no workbook (.ods, .docx)
  bool ok() const { return !failed; }
};

// "XML syntax error on line N: <reason>" (N = 1 + line feeds before offset), or "EOF";
// for a zipped workbook "<part> line N: <reason>" ("<part>: <reason>" outside its XML).
std::string describeDecodeFailure(std::string_view bytes, const DecodeFailure& failure);

// Decodes `bytes` into `out` (which is cleared first). On failure `out` keeps every
// worksheet completed before it. Worksheets that `keep` turns down are checked as strictly
// and still listed, but with no rows. `bytes` must outlive `out`.
DecodeFailure decodeWorkbook(std::string_view bytes, Workbook& out, const SheetFilter& keep = {},
                             const DecodeOptions& options = {});

}  // namespace langexport
