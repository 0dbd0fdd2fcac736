#include "testkit/workbook_xml.h"

#include <utility>

namespace langexport::testkit {
namespace {

// Excel indents each element by its depth, one space a level; the one-line layout does not.
void indent(std::string& out, const XmlLayout& layout, std::size_t depth) {
  if (!layout.lineEnd.empty()) out.append(depth, ' ');
}

void appendNumber(std::string& out, std::int64_t value) { out += std::to_string(value); }

// The comment Excel writes for a note: the author in bold, a break, then the note.
void appendComment(std::string& out, std::string_view text) {
  out += "<Comment ss:Author=\"策划\"><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\"><B><Font html:Face=\"宋体\""
         " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">策划:</Font></B><Font html:Face=\"宋体\""
         " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">&#10;";
  appendEscaped(out, text);
  out += "</Font></ss:Data></Comment>";
}

}  // namespace

XmlRow atRow(std::int64_t number, XmlRow row) {
  row.index = number;
  return row;
}

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\n': entity = "&#10;"; break;
      case '\r': entity = "&#13;"; break;
      default: continue;
    }
    out.append(text.substr(start, i - start));
    out += entity;
    start = i + 1;
  }
  out.append(text.substr(start));
}

std::string xmlEscape(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

void appendWorkbookStart(std::string& out, const XmlLayout& layout) {
  // The declarations stand on lines of their own even in the one-line layout.
  const std::string_view declarationEnd = layout.lineEnd.empty() ? "\n" : layout.lineEnd;
  out += "<?xml version=\"1.0\"?>";
  out += declarationEnd;
  out += "<?mso-application progid=\"Excel.Sheet\"?>";
  out += declarationEnd;
  out += "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"";
  if (layout.allNamespaces) {
    const std::string_view gap = layout.lineEnd.empty() ? " " : layout.lineEnd;
    for (const char* name : {" xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
                             " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"",
                             " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"",
                             " xmlns:html=\"http://www.w3.org/TR/REC-html40\""}) {
      out += gap;
      out += std::string_view(name).substr(layout.lineEnd.empty() ? 1 : 0);
    }
  } else {
    out += " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"";
  }
  out += '>';
  out += layout.lineEnd;
}

void appendWorkbookEnd(std::string& out, const XmlLayout& layout) {
  out += "</Workbook>";
  out += layout.lineEnd;
}

void appendWorksheetStart(std::string& out, const XmlLayout& layout, std::string_view name) {
  indent(out, layout, 1);
  out += "<Worksheet ss:Name=\"";
  appendEscaped(out, name);
  out += "\">";
  out += layout.lineEnd;
}

void appendWorksheetEnd(std::string& out, const XmlLayout& layout) {
  indent(out, layout, 1);
  out += "</Worksheet>";
  out += layout.lineEnd;
}

void appendTableStart(std::string& out, const XmlLayout& layout, std::string_view attributes) {
  indent(out, layout, 2);
  out += "<Table";
  out += attributes;
  out += '>';
  out += layout.lineEnd;
}

void appendTableEnd(std::string& out, const XmlLayout& layout) {
  indent(out, layout, 2);
  out += "</Table>";
  out += layout.lineEnd;
}

void appendRow(std::string& out, const XmlLayout& layout, const XmlRow& row) {
  indent(out, layout, 3);
  out += "<Row";
  if (row.index > 0) {
    out += " ss:Index=\"";
    appendNumber(out, row.index);
    out += '"';
  }
  out += row.attributes;
  if (row.cells.empty()) {
    out += "/>";
    out += layout.lineEnd;
    return;
  }
  out += '>';
  out += layout.lineEnd;
  for (const XmlCell& cell : row.cells) appendCell(out, layout, cell);
  indent(out, layout, 3);
  out += "</Row>";
  out += layout.lineEnd;
}

void appendCell(std::string& out, const XmlLayout& layout, const XmlCell& cell) {
  indent(out, layout, 4);
  out += "<Cell";
  if (cell.index > 0) {
    out += " ss:Index=\"";
    appendNumber(out, cell.index);
    out += '"';
  }
  if (cell.mergeAcross > 0) {
    out += " ss:MergeAcross=\"";
    appendNumber(out, cell.mergeAcross);
    out += '"';
  }
  if (!cell.styleId.empty()) {
    out += " ss:StyleID=\"";
    appendEscaped(out, cell.styleId);
    out += '"';
  }
  if (!cell.formula.empty()) {
    out += " ss:Formula=\"";
    appendEscaped(out, cell.formula);
    out += '"';
  }
  if (cell.type == DataType::None && cell.comment.empty()) {
    out += "/>";
    out += layout.lineEnd;
    return;
  }
  out += '>';
  switch (cell.type) {
    case DataType::None: break;
    case DataType::String:
    case DataType::Number:
      out += cell.type == DataType::String ? "<Data ss:Type=\"String\">" : "<Data ss:Type=\"Number\">";
      appendEscaped(out, cell.text);
      out += "</Data>";
      break;
    case DataType::Rich:
      // Excel's rich text: the runs' markup in the HTML namespace inside the cell's data.
      out += "<ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\">";
      out += cell.text;
      out += "</ss:Data>";
      break;
  }
  if (!cell.comment.empty()) appendComment(out, cell.comment);
  out += "</Cell>";
  out += layout.lineEnd;
}

std::string workbookXml(const std::vector<XmlSheet>& sheets, const XmlLayout& layout) {
  std::string out;
  appendWorkbookStart(out, layout);
  for (const XmlSheet& sheet : sheets) {
    appendWorksheetStart(out, layout, sheet.name);
    appendTableStart(out, layout, "");
    for (const XmlRow& row : sheet.rows) appendRow(out, layout, row);
    appendTableEnd(out, layout);
    appendWorksheetEnd(out, layout);
  }
  appendWorkbookEnd(out, layout);
  return out;
}

}  // namespace langexport::testkit
