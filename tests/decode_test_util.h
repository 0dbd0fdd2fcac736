#pragma once
// Helpers shared by the decoder's tests: a compact picture of a decoded workbook.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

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

}  // namespace langexport::testing
