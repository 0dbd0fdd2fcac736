#pragma once
// Zip archives and zipped workbooks for tests, built by hand: entries stored or deflated
// (as stored deflate blocks), with data descriptors or ZIP64 records when asked, and a way
// to spoil a declared size or CRC. Standard library only.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace langexport::testkit {

struct ZipItem {
  std::string name;
  std::string bytes;  // the entry's content
  // The compressed bytes to write instead of deflating `bytes` (method 8); sizes and CRC still
  // come from `bytes` unless overridden below.
  std::optional<std::string> deflated;
  std::optional<std::uint64_t> declaredSize;  // written in place of bytes.size()
  std::optional<std::uint32_t> declaredCrc;   // written in place of the CRC
  std::uint16_t method = 8;                   // 0 stored, 8 deflated, others as given
};

// An entry deflated (as stored blocks) with its true sizes and CRC.
inline ZipItem zipItem(std::string name, std::string bytes) {
  ZipItem part;
  part.name = std::move(name);
  part.bytes = std::move(bytes);
  return part;
}

struct ZipShape {
  bool dataDescriptors = false;  // sizes and CRC after the data, zeros in the local header
  bool zip64 = false;            // ZIP64 extra fields and end records
};

std::uint32_t crc32Of(const std::string& bytes);

// The archive's bytes.
std::string zipArchive(const std::vector<ZipItem>& parts, const ZipShape& shape = {});

// A worksheet for xlsxItems: its name and the XML between <sheetData> and </sheetData>.
struct XlsxSheet {
  std::string name;
  std::string sheetData;
  std::string before{};  // elements written before <sheetData> (<cols>)
  std::string after{};   // and after </sheetData> (<mergeCells>)
};

// The parts of a workbook as Excel lays them out (workbook, its relationships, one
// worksheet part per sheet, shared strings when any are given, styles when given).
std::vector<ZipItem> xlsxItems(const std::vector<XlsxSheet>& sheets, const std::vector<std::string>& sharedStrings = {},
                               const std::string& stylesXml = "");

}  // namespace langexport::testkit
