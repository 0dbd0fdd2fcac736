/*
 * Builds XML Spreadsheet 2003 text by appending to a string the caller owns; what is already in it
 * is never read back. workbookXml runs the whole sequence, and a caller with large output can make
 * the same calls itself: workbook start, worksheet start, table start, rows, then the ends in
 * reverse. No state is kept between calls, so the nesting is not checked, and the same layout has
 * to be passed each time for the lines to stay uniform.
 */
#include "testkit/workbook_xml.h"

#include <utility>

namespace langexport::testkit {
namespace {

// Excel indents each element by its depth, one space a level; the one-line layout does not.
void indent(std::string& out, const XmlLayout& layout, std::size_t depth) {
  // The line end alone decides on indenting, so a "\n" layout is indented just like the CRLF one.
  if (!layout.lineEnd.empty()) out.append(depth, ' ');
}

// Ends the element's line with `text` ("/>", ">", a close tag).
void endLine(std::string& out, const XmlLayout& layout, std::string_view text) {
  out += text;
  out += layout.lineEnd;
}

// A whole line: a close tag at its depth.
void appendLine(std::string& out, const XmlLayout& layout, std::size_t depth, std::string_view text) {
  indent(out, layout, depth);
  endLine(out, layout, text);
}

// ` name="value"`, written only when the value is above 0 (Excel leaves such attributes out).
void appendNumberAttribute(std::string& out, std::string_view name, std::int64_t value) {
  // 0 is the default of the index and merge fields and stands for "not given"; negative values are
  // dropped the same way.
  if (value <= 0) return;
  out += ' ';
  out += name;
  out += "=\"";
  out += std::to_string(value);
  out += '"';
}

// ` name="text"` escaped, written only when the text is not empty.
void appendTextAttribute(std::string& out, std::string_view name, std::string_view text) {
  if (text.empty()) return;
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, text);
  out += '"';
}

// The comment Excel writes for a note: the author in bold, a break, then the note.
void appendComment(std::string& out, std::string_view text) {
  // The xmlns on ss:Data puts the unprefixed B and Font elements in the HTML namespace. The note
  // itself is escaped, so its line breaks become &#10; like the fixed one after the author.
  out += "<Comment ss:Author=\"策划\"><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\"><B><Font html:Face=\"宋体\""
         " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">策划:</Font></B><Font html:Face=\"宋体\""
         " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">&#10;";
  appendEscaped(out, text);
  out += "</Font></ss:Data></Comment>";
}

}  // namespace

// Takes the row by value, so a caller's own row keeps its index. A number of 0 or less results in
// no ss:Index when the row is written.
XmlRow atRow(std::int64_t number, XmlRow row) {
  row.index = number;
  return row;
}

void appendEscaped(std::string& out, std::string_view text) {
  // `start` is the first byte not yet copied, so plain stretches go out in one append. For "a<b",
  // i = 1 flushes "a", adds "&lt;" and sets start to 2; the last append adds "b".
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      // An XML parser turns a raw line feed in an attribute into a space and a raw carriage return
      // in content into a line feed; the references keep both as they are.
      case '\n': entity = "&#10;"; break;
      case '\r': entity = "&#13;"; break;
      default: continue;
    }
    out.append(text.substr(start, i - start));
    out += entity;
    start = i + 1;
  }
  // After an escaped last byte, start equals text.size(), for which substr gives an empty view
  // instead of throwing.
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
      // Each literal starts with a space. On lines of their own that space is the indent; on one
      // line the gap is already a space, so the literal's is cut off.
      out += std::string_view(name).substr(layout.lineEnd.empty() ? 1 : 0);
    }
  } else {
    // The ss prefix has to be declared in this branch too, because the sheet, row and cell
    // attributes are written with it.
    out += " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"";
  }
  endLine(out, layout, ">");
}

void appendWorkbookEnd(std::string& out, const XmlLayout& layout) { appendLine(out, layout, 0, "</Workbook>"); }

void appendWorksheetStart(std::string& out, const XmlLayout& layout, std::string_view name) {
  indent(out, layout, 1);
  out += "<Worksheet ss:Name=\"";
  appendEscaped(out, name);
  endLine(out, layout, "\">");
}

void appendWorksheetEnd(std::string& out, const XmlLayout& layout) { appendLine(out, layout, 1, "</Worksheet>"); }

void appendTableStart(std::string& out, const XmlLayout& layout, std::string_view attributes) {
  indent(out, layout, 2);
  out += "<Table";
  // Written unescaped and with nothing in between, so attributes that are not empty must bring
  // their own leading space.
  out += attributes;
  endLine(out, layout, ">");
}

void appendTableEnd(std::string& out, const XmlLayout& layout) { appendLine(out, layout, 2, "</Table>"); }

void appendRow(std::string& out, const XmlLayout& layout, const XmlRow& row) {
  indent(out, layout, 3);
  out += "<Row";
  appendNumberAttribute(out, "ss:Index", row.index);
  out += row.attributes;
  if (row.cells.empty()) {
    endLine(out, layout, "/>");
    return;
  }
  endLine(out, layout, ">");
  for (const XmlCell& cell : row.cells) appendCell(out, layout, cell);
  appendLine(out, layout, 3, "</Row>");
}

void appendCell(std::string& out, const XmlLayout& layout, const XmlCell& cell) {
  indent(out, layout, 4);
  out += "<Cell";
  appendNumberAttribute(out, "ss:Index", cell.index);
  appendNumberAttribute(out, "ss:MergeAcross", cell.mergeAcross);
  appendTextAttribute(out, "ss:StyleID", cell.styleId);
  appendTextAttribute(out, "ss:Formula", cell.formula);
  // A cell of type None ends here and its text is ignored, but one with a comment still needs an
  // open element to hold it. A String cell with empty text does not end here: it gets an empty
  // Data element.
  if (cell.type == DataType::None && cell.comment.empty()) {
    endLine(out, layout, "/>");
    return;
  }
  // No line end follows until the close tag, so data and comment stay on the cell's line with no
  // white space between them.
  out += '>';
  switch (cell.type) {
    case DataType::None: break;
    case DataType::String:
    case DataType::Number:
    case DataType::Boolean:
      out += cell.type == DataType::String   ? "<Data ss:Type=\"String\">"
             : cell.type == DataType::Number ? "<Data ss:Type=\"Number\">"
                                             : "<Data ss:Type=\"Boolean\">";
      appendEscaped(out, cell.text);
      out += "</Data>";
      break;
    case DataType::Rich:
      // Excel's rich text: the runs' markup in the HTML namespace inside the cell's data.
      out += "<ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\">";
      // Not escaped, so the text must already be well-formed markup, with its own & and < written
      // as entities.
      out += cell.text;
      out += "</ss:Data>";
      break;
  }
  if (!cell.comment.empty()) appendComment(out, cell.comment);
  endLine(out, layout, "</Cell>");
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
