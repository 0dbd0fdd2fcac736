#include "tests/support/workbook_xml.h"

namespace langexport::testing {

std::string xmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string workbookXml(const std::vector<XmlSheet>& sheets) {
  std::string xml =
      "<?xml version=\"1.0\"?>\r\n"
      "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
      " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
      " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
      " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
      " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n";
  for (const XmlSheet& sheet : sheets) {
    xml += " <Worksheet ss:Name=\"" + xmlEscape(sheet.name) + "\">\r\n  <Table>\r\n";
    for (const auto& row : sheet.rows) {
      xml += "   <Row>\r\n";
      for (const XmlCell& cell : row) {
        xml += "    <Cell";
        if (cell.index > 0) xml += " ss:Index=\"" + std::to_string(cell.index) + "\"";
        xml += "><Data ss:Type=\"String\">" + xmlEscape(cell.text) + "</Data></Cell>\r\n";
      }
      xml += "   </Row>\r\n";
    }
    xml += "  </Table>\r\n </Worksheet>\r\n";
  }
  xml += "</Workbook>\r\n";
  return xml;
}

std::string mappingXml(const std::vector<MappingRow>& rows) {
  XmlSheet sheet{"language", {}};
  sheet.rows.push_back({{"多语言配置"}});
  sheet.rows.push_back({{"id"}, {"sheet"}, {"key"}, {"value"}, {"file"}});
  sheet.rows.push_back({{"int"}, {"string"}, {"string"}, {"string"}, {"string"}});
  int id = 1;
  for (const MappingRow& r : rows) {
    sheet.rows.push_back({{std::to_string(id++)}, {r.sheet}, {r.key}, {r.desc}, {r.file}});
  }
  return workbookXml({sheet});
}

XmlSheet dataSheet(const std::string& name, const std::vector<std::string>& headers,
                   const std::vector<std::vector<XmlCell>>& data) {
  XmlSheet sheet{name, {}};
  sheet.rows.push_back({{"说明"}});
  std::vector<XmlCell> header;
  for (const std::string& h : headers) header.push_back({h});
  sheet.rows.push_back(header);
  sheet.rows.push_back({{"string"}});
  for (const auto& row : data) sheet.rows.push_back(row);
  return sheet;
}

}  // namespace langexport::testing
