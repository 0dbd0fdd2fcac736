#include "cells.h"

namespace genproject {
namespace {

void writeComment(OutFile& o, const std::string& text) {
  o << "<Comment ss:Author=\"策划\"><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\"><B><Font html:Face=\"宋体\""
       " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">策划:</Font></B><Font html:Face=\"宋体\""
       " x:CharSet=\"134\" html:Size=\"9\" html:Color=\"#000000\">&#10;";
  o.escaped(text);
  o << "</Font></ss:Data></Comment>";
}

}  // namespace

void addMerges(Rng& r, std::vector<CellSpec>& cells, int columnCount, unsigned permille) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int next = i + 1 < cells.size() ? cells[i + 1].pos : columnCount;
    int free = next - cells[i].pos - 1;
    if (free > 0 && r.permille(permille)) cells[i].merge = free > 1 ? r.between(1, 2) : 1;
  }
}

void writeRow(OutFile& o, const std::vector<CellSpec>& cells, std::string_view rowAttributes) {
  o << "   <Row" << rowAttributes;
  if (cells.empty()) {
    o << "/>\r\n";
    return;
  }
  o << ">\r\n";
  int expected = 0;
  for (const CellSpec& c : cells) {
    o << "    <Cell";
    if (c.pos != expected) o << " ss:Index=\"" << static_cast<long long>(c.pos + 1) << '"';
    if (c.merge > 0) o << " ss:MergeAcross=\"" << static_cast<long long>(c.merge) << '"';
    if (!c.style.empty()) o << " ss:StyleID=\"" << c.style << '"';
    if (!c.formula.empty()) {
      o << " ss:Formula=\"";
      o.escaped(c.formula);
      o << '"';
    }
    // Excel names the column again after a merged cell, so both ways of counting
    // columns (with or without the span) agree on every later cell.
    expected = c.merge > 0 ? -1 : c.pos + 1;
    if (c.type == DataType::None && c.comment.empty()) {
      o << "/>\r\n";
      continue;
    }
    o << '>';
    switch (c.type) {
      case DataType::None: break;
      case DataType::String:
        o << "<Data ss:Type=\"String\">";
        o.escaped(c.text);
        o << "</Data>";
        break;
      case DataType::Number: o << "<Data ss:Type=\"Number\">" << c.text << "</Data>"; break;
      case DataType::Rich:
        o << "<ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\">" << c.text << "</ss:Data>";
        break;
    }
    if (!c.comment.empty()) writeComment(o, c.comment);
    o << "</Cell>\r\n";
  }
  o << "   </Row>\r\n";
}

std::string richMarkup(Rng& r, const std::string& plain) {
  static constexpr const char* kOpen[] = {"<B>", "<I>", "<U>", "<Font html:Color=\"#FF0000\">",
                                          "<B><Font html:Color=\"#0070C0\">", "<Sup>"};
  static constexpr const char* kClose[] = {"</B>", "</I>", "</U>", "</Font>", "</Font></B>", "</Sup>"};
  static constexpr const char* kRuns[] = {"粗体", "红色", "重要", "NEW", "限时", "+20%"};
  std::string s;
  int runs = r.between(1, 3);
  for (int i = 0; i < runs; ++i) {
    std::uint32_t k = r.below(6);
    s += kOpen[k];
    s += kRuns[r.below(6)];
    s += kClose[k];
    if (r.permille(300)) s += "&#10;";
  }
  // The plain part: escaped the same way the writer escapes element text.
  for (char ch : plain) {
    switch (ch) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\n': s += "&#10;"; break;
      default: s += ch;
    }
  }
  return s;
}

}  // namespace genproject
