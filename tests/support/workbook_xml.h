#pragma once
// XML Spreadsheet 2003 documents for tests, written the way Excel writes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langexport::testing {

struct XmlCell {
  std::string text;         // escaped on output; "\n" and "\r" become character references
  std::int64_t index = 0;   // written as ss:Index when above 0
};

struct XmlSheet {
  std::string name;
  std::vector<std::vector<XmlCell>> rows;
};

// Escapes text for element content or a double-quoted attribute.
std::string xmlEscape(std::string_view text);

std::string workbookXml(const std::vector<XmlSheet>& sheets);

// One mapping row: the worksheet name, key header, value header and table name.
struct MappingRow {
  std::string sheet;
  std::string key;
  std::string desc;
  std::string file;
};

// A mapping workbook: three title rows, then one row per mapping with an id in cell 0.
std::string mappingXml(const std::vector<MappingRow>& rows);

// A data worksheet: a title row, the header row, a type row, then `data`.
XmlSheet dataSheet(const std::string& name, const std::vector<std::string>& headers,
                   const std::vector<std::vector<XmlCell>>& data);

}  // namespace langexport::testing
