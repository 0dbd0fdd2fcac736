/*
 * Turns a workbook described as XmlSheets into .xlsx parts in one pass over sheets, rows and
 * cells. Positions that the description leaves to counting become explicit references, and texts
 * move into one list of shared strings that the cells point into by number. Merged ranges are
 * collected beside the cells and put after the sheet data. The list is complete only after the
 * last sheet, so xlsxItems is called at the end.
 */
#include "testkit/xlsx_twin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace langexport::testkit {
namespace {

// "A" for column 1, "Z" for 26, "AA" for 27.
std::string columnName(std::int64_t column) {
  std::string name;
  // Letters are found from the last to the first, in a base 26 without a zero, hence the minus 1.
  // For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1 leaves "A": "AB". A column of 0 or less gives an
  // empty name.
  for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// A shared string's content: one text element, or runs split at the line breaks.
std::string sharedStringItem(std::string_view text) {
  auto run = [](std::string_view piece) {
    return "<r><rPr><sz val=\"10\"/></rPr><t xml:space=\"preserve\">" + xmlEscape(piece) + "</t></r>";
  };
  if (text.find('\n') == std::string_view::npos) return "<t xml:space=\"preserve\">" + xmlEscape(text) + "</t>";
  std::string runs;
  for (std::size_t start = 0;;) {
    const std::size_t brk = text.find('\n', start);
    if (brk == std::string_view::npos) {
      if (start < text.size()) runs += run(text.substr(start));
      return runs;
    }
    // Empty pieces get no run: "a\n\nb" becomes the runs "a", a break, a break and "b".
    if (brk > start) runs += run(text.substr(start, brk - start));
    runs += run("\n");
    start = brk + 1;
  }
}

}  // namespace

std::vector<ZipItem> xlsxTwin(const std::vector<XmlSheet>& sheets) {
  std::vector<std::string> shared;
  std::map<std::string, std::size_t, std::less<>> sharedIndex;
  std::vector<XlsxSheet> parts;
  for (const XmlSheet& sheet : sheets) {
    XlsxSheet part{sheet.name, ""};
    std::string merged;
    std::size_t mergedCount = 0;
    std::int64_t rowNumber = 0;
    for (const XmlRow& row : sheet.rows) {
      // Rows with indexes 0, 5, 0 are numbered 1, 5, 6.
      rowNumber = row.index > 0 ? row.index : rowNumber + 1;
      const std::string r = std::to_string(rowNumber);
      part.sheetData += "<row r=\"" + r + "\">";
      std::int64_t column = 0;
      for (const XmlCell& cell : row.cells) {
        column = cell.index > 0 ? cell.index : column + 1;
        const std::string ref = columnName(column) + r;
        if (cell.mergeAcross > 0) {
          merged += "<mergeCell ref=\"" + ref + ":" + columnName(column + cell.mergeAcross) + r + "\"/>";
          ++mergedCount;
        }
        if (cell.type == DataType::String) {
          // shared.size() is the place the push_back below fills, and is used only for a new text:
          // "a", "b", "a" get 0, 1, 0.
          auto [at, added] = sharedIndex.try_emplace(cell.text, shared.size());
          if (added) shared.push_back(sharedStringItem(cell.text));
          part.sheetData += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(at->second) + "</v></c>";
        } else if (cell.type == DataType::Number) {
          part.sheetData += "<c r=\"" + ref + "\" t=\"n\"><v>" + xmlEscape(cell.text) + "</v></c>";
        } else {
          part.sheetData += "<c r=\"" + ref + "\"/>";
        }
        // Skips the columns the merge covers: a cell in B with mergeAcross 2 has the range B to D,
        // and the next cell without an index stands in E.
        column += cell.mergeAcross;
      }
      part.sheetData += "</row>";
    }
    // A mergeCells element must hold at least one range, so without merges it is left out.
    if (mergedCount > 0) {
      part.after = "<mergeCells count=\"" + std::to_string(mergedCount) + "\">" + merged + "</mergeCells>";
    }
    parts.push_back(std::move(part));
  }
  return xlsxItems(parts, shared);
}

}  // namespace langexport::testkit
