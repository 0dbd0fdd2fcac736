/*
 * Lays out test worksheets as rows of cells: mappingXml returns finished workbook text, while
 * dataSheet returns one sheet that a caller still has to pass to workbookXml, alone or with
 * others.
 */
#include "tests/support/workbook_xml.h"

namespace langexport::testing {

std::string mappingXml(const std::vector<MappingRow>& rows) {
  XmlSheet sheet{"language", {}};
  sheet.rows.push_back({{"多语言配置"}});
  sheet.rows.push_back({{"id"}, {"sheet"}, {"key"}, {"value"}, {"file"}});
  sheet.rows.push_back({{"int"}, {"string"}, {"string"}, {"string"}, {"string"}});
  int id = 1;
  for (const MappingRow& row : rows) {
    sheet.rows.push_back({{std::to_string(id++)}, {row.sheet}, {row.keyHeader}, {row.valueHeader}, {row.tableName}});
    // An empty declaration leaves the row at five cells, so a test gets a mapping with no cell 5
    // rather than a blank one.
    if (!row.declaration.empty()) sheet.rows.back().cells.push_back({row.declaration});
  }
  return workbookXml({sheet});
}

XmlSheet dataSheet(const std::string& name, const std::vector<std::string>& headers,
                   const std::vector<std::vector<XmlCell>>& data) {
  XmlSheet sheet{name, {}};
  sheet.rows.push_back({{"说明"}});
  XmlRow header;
  for (const std::string& text : headers) header.cells.push_back({text});
  sheet.rows.push_back(header);
  sheet.rows.push_back({{"string"}});
  for (const auto& row : data) sheet.rows.emplace_back(row);
  return sheet;
}

}  // namespace langexport::testing
