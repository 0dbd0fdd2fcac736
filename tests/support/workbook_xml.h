#pragma once
// The project's own workbooks for tests: the mapping workbook and data worksheets, written
// with the shared workbook XML builder.
#include <string>
#include <vector>

#include "testkit/workbook_xml.h"

namespace langexport::testing {

using testkit::atRow;
using testkit::workbookXml;
using testkit::xmlEscape;
using testkit::XmlCell;
using testkit::XmlRow;
using testkit::XmlSheet;

// One mapping row: the worksheet name, key header, value header and table name.
struct MappingRow {
  std::string sheet;
  std::string keyHeader;
  std::string valueHeader;
  std::string tableName;
  std::string declaration{};  // cell 5, written when not empty
};

// A mapping workbook: three title rows, then one row per mapping with an id in cell 0.
std::string mappingXml(const std::vector<MappingRow>& rows);

// A data worksheet: a title row, the header row, a type row, then `data`.
XmlSheet dataSheet(const std::string& name, const std::vector<std::string>& headers,
                   const std::vector<std::vector<XmlCell>>& data);

}  // namespace langexport::testing
