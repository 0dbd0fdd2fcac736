#pragma once
// Helpers shared by the decoder's tests: a compact picture of a decoded workbook.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "workbook/decode_workbook.h"

namespace langexport::testing {

// Sheets as `Name{[cell|cell][...]}` joined by ';'. A cell shows its Value ('~' when empty), then
// `@Idx` when Idx is not 0 and `+MergeAcross` when MergeAcross is not 0.
inline std::string picture(const Workbook& excel) {
  std::string s;
  for (const Sheet& sheet : excel.sheets) {
    if (!s.empty()) s += ';';
    s += sheet.name;
    s += '{';
    for (const Row& row : sheet.rows) {
      s += '[';
      bool first = true;
      for (const Cell& cell : row.cells) {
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
  Workbook excel;
  const DecodeFailure failure = decodeWorkbook(bytes, excel, keep);
  return Decoded{picture(excel), errorText(bytes, failure)};
}

// A workbook the way Excel starts one, around `body` (the root's content).
inline std::string workbook(std::string_view body) {
  return "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">" +
         std::string(body) + "</Workbook>";
}

// One worksheet named S holding one table with `rows`.
inline std::string sheet(std::string_view rows) {
  return workbook("<Worksheet ss:Name=\"S\"><Table>" + std::string(rows) + "</Table></Worksheet>");
}

}  // namespace langexport::testing
