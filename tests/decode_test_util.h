#pragma once
// Helpers shared by the decoder's tests: a compact picture of a decoded workbook.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testkit/sheet_pictures.h"
#include "testkit/workbook_xml.h"
#include "workbook/decode_workbook.h"

namespace langexport::testing {

// Sheets as `Name{[cell|cell][...]}` joined by ';'. A cell shows its Value ('~' when empty), then
// `@index` when its index is not 0 and `+merge` when its mergeAcross is not 0.
inline std::string picture(const Workbook& book) {
  std::string s;
  for (const Sheet& sheet : book.sheets) {
    if (!s.empty()) s += ';';
    s += sheet.name;
    s += '{';
    for (const Row& row : sheet.rows) {
      s += '[';
      bool first = true;
      for (const Cell& cell : row.cells()) {
        if (!first) s += '|';
        first = false;
        s += cell.value.empty() ? std::string_view("~") : cell.value;
        if (cell.index != 0) {
          s += '@';
          s += std::to_string(cell.index);
        }
        if (cell.mergeAcross != 0) {
          s += '+';
          s += std::to_string(cell.mergeAcross);
        }
      }
      s += ']';
    }
    s += '}';
  }
  return s;
}

using testkit::looksPicture;


// The whole content of a test input file (empty when it can't be read).
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Decoded {
  std::string picture;
  std::string error;  // empty on success
};

// The failure's text, empty on success.
inline std::string errorText(std::string_view bytes, const DecodeFailure& failure) {
  return failure.ok() ? std::string() : describeDecodeFailure(bytes, failure);
}

inline Decoded decode(std::string_view bytes, const SheetFilter& keep = {}) {
  Workbook book;
  const DecodeFailure failure = decodeWorkbook(bytes, book, keep);
  return Decoded{picture(book), errorText(bytes, failure)};
}

// A workbook the way Excel starts one, around `body` (the root's content), all on one line
// after the declarations.
inline std::string workbook(std::string_view body) {
  std::string xml;
  testkit::appendWorkbookStart(xml, testkit::kCompactLayout);
  xml += body;
  testkit::appendWorkbookEnd(xml, testkit::kCompactLayout);
  return xml;
}

// One worksheet named S holding one table with `rows`.
inline std::string sheet(std::string_view rows) {
  std::string body;
  testkit::appendWorksheetStart(body, testkit::kCompactLayout, "S");
  testkit::appendTableStart(body, testkit::kCompactLayout, "");
  body += rows;
  testkit::appendTableEnd(body, testkit::kCompactLayout);
  testkit::appendWorksheetEnd(body, testkit::kCompactLayout);
  return workbook(body);
}

// Decodes `bytes` through `decode` with empty rows and cells kept and dropped, the looks kept
// and not: how decoding ends, every row position, Excel row number, cell ordinal, column and
// text, and the looks read alike; dropping stores no more cells than keeping.
inline void expectDroppingKeepsPositions(
    std::string_view bytes, const std::function<DecodeFailure(std::string_view, Workbook&, const DecodeOptions&)>& decode) {
  for (const bool looks : {false, true}) {
    DecodeOptions keeping;
    keeping.keepLooks = looks;
    DecodeOptions dropping = keeping;
    dropping.dropEmptyCells = true;
    Workbook kept;
    Workbook dropped;
    const DecodeFailure keptEnd = decode(bytes, kept, keeping);
    const DecodeFailure droppedEnd = decode(bytes, dropped, dropping);
    EXPECT_EQ(errorText(bytes, droppedEnd), errorText(bytes, keptEnd));
    ASSERT_EQ(dropped.sheets.size(), kept.sheets.size());
    for (std::size_t s = 0; s < kept.sheets.size(); ++s) {
      SCOPED_TRACE(std::string(kept.sheets[s].name) + (looks ? ", looks" : ""));
      EXPECT_EQ(testkit::positionsPicture(dropped.sheets[s]), testkit::positionsPicture(kept.sheets[s]));
      EXPECT_EQ(looksPicture(dropped.sheets[s]), looksPicture(kept.sheets[s]));
      EXPECT_LE(testkit::storedCells(dropped.sheets[s]), testkit::storedCells(kept.sheets[s]));
      EXPECT_LE(testkit::storedRows(dropped.sheets[s]), testkit::storedRows(kept.sheets[s]));
    }
  }
}

}  // namespace langexport::testing
