/*
 * Converts a loaded XML spreadsheet document into an xlsx package holding the same sheets. The
 * styles are read first, because cells refer to them by index. Each worksheet is then turned into
 * its part in document order, and string cells add to one shared table on the way. That table is
 * complete only after the last worksheet, so its part is written at the end, while the sheet list,
 * relationships and content types grow in the same loop as the sheets. Everything is held in
 * memory until the zip is written.
 */
#include "xlsx_twin.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "ooxml_text.h"
#include "zip_writer.h"

namespace genproject {
namespace {

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Drops a namespace prefix: "ss:Index" and "Index" both give "Index". The view points into the
// given name and is valid only as long as that is.
std::string_view localName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// The first match wins, whatever its prefix. A missing attribute comes back as a null handle,
// which tests false and whose value is an empty string.
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes())
    if (localName(a.name()) == local) return a;
  return {};
}

std::string attr(const pugi::xml_node& node, std::string_view local) { return attributeNamed(node, local).value(); }

// Gives 0 both for a missing attribute and for a written 0. That suits spans and merges; for Index
// the callers test attributeNamed first, since a missing one means "the next position".
int attrInt(const pugi::xml_node& node, std::string_view local) { return std::atoi(attributeNamed(node, local).value()); }

// Keeps document order, which sheet, row and cell numbering depend on. A null node has no
// children, so a worksheet without a Table simply yields no rows.
std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& node, std::string_view local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : node.children())
    if (c.type() == pugi::node_element && localName(c.name()) == local) out.push_back(c);
  return out;
}

pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c : node.children())
    if (c.type() == pugi::node_element && localName(c.name()) == local) return c;
  return {};
}

// Appends the text of all levels in reading order, so "<B>a</B>b" gives "ab". `out` is not cleared
// first.
void allText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    else if (c.type() == pugi::node_element) allText(c, out);
  }
}

// Without the preserve attribute a reader may drop blanks at the edges of the text.
void appendT(std::string& out, std::string_view text) {
  out += needsPreserve(text) ? "<t xml:space=\"preserve\">" : "<t>";
  appendCellText(out, text);
  out += "</t>";
}

// The run properties the HTML markup of a rich Data element stands for.
struct RunFormat {
  bool bold = false, italic = false, underline = false, strike = false;
  std::string colour, vertAlign;
};

// The format is passed by value: a child element inherits what its parents set, and its own
// changes are gone when the loop reaches the next sibling. Each piece of text becomes one run, so
// "a<B>b<I>c</I></B>" gives three: plain, bold, bold italic.
void appendRuns(const pugi::xml_node& node, RunFormat format, bool top, std::string& out) {
  const std::string_view name = localName(node.name());
  // Names not listed here leave the format as inherited. A Font colour such as "#FFCC00" loses its
  // "#" and gains "FF" for full opacity, giving "FFFFCC00".
  if (name == "B") format.bold = true;
  else if (name == "I") format.italic = true;
  else if (name == "U") format.underline = true;
  else if (name == "S") format.strike = true;
  else if (name == "Sup") format.vertAlign = "superscript";
  else if (name == "Sub") format.vertAlign = "subscript";
  else if (name == "Font" && !attr(node, "Color").empty()) format.colour = "FF" + attr(node, "Color").substr(1);
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_element) {
      appendRuns(c, format, false, out);
      continue;
    }
    if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
    out += "<r>";
    // Text directly under Data gets no properties and so takes the cell's own font; anything
    // nested states its font in full.
    if (!top) {
      out += "<rPr>";
      // The properties come out in a fixed order, however the elements were nested. Bold inside
      // italic and italic inside bold therefore give the same markup and share one table item.
      if (format.bold) out += "<b/>";
      if (format.italic) out += "<i/>";
      if (format.strike) out += "<strike/>";
      out += "<sz val=\"11\"/>";
      if (!format.colour.empty()) out += "<color rgb=\"" + format.colour + "\"/>";
      out += "<rFont val=\"宋体\"/><family val=\"3\"/><charset val=\"134\"/>";
      if (format.underline) out += "<u/>";
      if (!format.vertAlign.empty()) out += "<vertAlign val=\"" + format.vertAlign + "\"/>";
      out += "</rPr>";
    }
    appendT(out, c.value());
    out += "</r>";
  }
}

// The shared string table, items in order of first use as Excel numbers them.
struct SharedStrings {
  std::unordered_map<std::string, std::size_t> index;
  std::string items;
  std::size_t uses = 0;

  // Returns the zero-based number a cell stores. Adding A, B, A returns 0, 1, 0 and leaves `uses`
  // at 3 with two entries in `index`; the two counts in the string part come from these. The key
  // is the finished markup, so plain and rich versions of a text are separate items.
  std::size_t add(std::string item) {
    ++uses;
    // The size is read before the insertion, so a new item gets the next free number, while a
    // known one keeps its old number. `item` may have been moved from here, hence the use of
    // it->first.
    auto [it, added] = index.emplace(std::move(item), index.size());
    if (added) items += "<si>" + it->first + "</si>";
    return it->second;
  }
};

std::size_t stringItem(const pugi::xml_node& data, SharedStrings& strings) {
  std::string item;
  // Any element child means rich markup, which is split into runs; otherwise the text becomes a
  // single plain item.
  if (data.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
    appendRuns(data, RunFormat{}, true, item);
  } else {
    std::string text;
    allText(data, text);
    appendT(item, text);
  }
  return strings.add(std::move(item));
}

// The values in `xf` are positions in `numberFormats`, so the two must grow together.
struct Styles {
  std::map<std::string, int> xf;            // ss:ID -> cell format index
  std::vector<std::string> numberFormats;   // per cell format; empty for General
};

Styles readStyles(const pugi::xml_node& workbook) {
  Styles s;
  // Index 0 is reserved for the default format, which cells without a style attribute use. It
  // always has an empty number format, as the Default style is passed over in the loop.
  s.xf["Default"] = 0;
  s.numberFormats.emplace_back();
  for (pugi::xml_node style : childrenNamed(childNamed(workbook, "Styles"), "Style")) {
    const std::string id = attr(style, "ID");
    if (id == "Default") continue;
    // The size must be taken before the push, as it is the position the new entry will get. With
    // s62 and s65 following Default, they become 1 and 2.
    s.xf[id] = static_cast<int>(s.numberFormats.size());
    s.numberFormats.push_back(attr(childNamed(style, "NumberFormat"), "Format"));
  }
  return s;
}

std::string stylesPart(const Styles& styles) {
  std::string formats, xfs;
  int custom = 0;
  for (const std::string& f : styles.numberFormats) {
    int id = 0;
    if (!f.empty()) {
      // Custom ids must stay clear of the built-in formats, which lie below 164. The formats "",
      // "0.00", "", "0%" get the ids 0, 176, 0, 177.
      id = 176 + custom++;
      formats += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
      appendXmlEscaped(formats, f);
      formats += "\"/>";
    }
    // One entry per format, in the order of `numberFormats`, because cells refer to these entries
    // by position.
    xfs += "<xf numFmtId=\"" + std::to_string(id) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
           (id ? " applyNumberFormat=\"1\"" : "") + "><alignment vertical=\"center\"/></xf>";
  }
  std::string out(kProlog);
  out += "<styleSheet xmlns=\"" + std::string(kMain) + "\">";
  if (custom) out += "<numFmts count=\"" + std::to_string(custom) + "\">" + formats + "</numFmts>";
  // Every cell format uses this one font, fill and border; only number formats are carried over
  // from the source. Excel expects the first two fills to be "none" and "gray125".
  out += "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"宋体\"/><family val=\"2\"/>"
         "<charset val=\"134\"/><scheme val=\"minor\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"><alignment vertical=\"center\"/></xf></cellStyleXfs>";
  out += "<cellXfs count=\"" + std::to_string(styles.numberFormats.size()) + "\">" + xfs + "</cellXfs>";
  out += "<cellStyles count=\"1\"><cellStyle name=\"常规\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" defaultPivotStyle=\"PivotStyleLight16\"/>"
         "</styleSheet>";
  return out;
}

std::string colsOf(const pugi::xml_node& table) {
  std::string cols;
  // One-based. A first column with Span 1 covers 1 to 2 and the next one without an Index starts
  // at 3; an Index of 6 jumps there directly.
  int next = 1;
  for (pugi::xml_node column : childrenNamed(table, "Column")) {
    const int min = attributeNamed(column, "Index") ? attrInt(column, "Index") : next;
    const int max = min + attrInt(column, "Span");
    // The source gives points and xlsx counts characters, so 54 becomes 10.2857.
    const double width = std::atof(attr(column, "Width").c_str()) / 5.25;
    char tmp[160];
    std::snprintf(tmp, sizeof tmp, "<col min=\"%d\" max=\"%d\" width=\"%.4f\" customWidth=\"1\"/>", min, max, width);
    cols += tmp;
    next = max + 1;
  }
  return cols.empty() ? cols : "<cols>" + cols + "</cols>";
}

std::string worksheetPart(const pugi::xml_node& worksheet, const Styles& styles, SharedStrings& strings, TwinLayout layout) {
  const pugi::xml_node table = childNamed(worksheet, "Table");
  std::string rows, merges;
  int mergeCount = 0, rowNumber = 0, lastColumn = 0;
  for (pugi::xml_node row : childrenNamed(table, "Row")) {
    // Row numbers are one-based and columns below are zero-based. A row without an Index follows
    // the previous one, so after row 3 an Index of 6 leaves 4 and 5 out.
    rowNumber = attributeNamed(row, "Index") ? attrInt(row, "Index") : rowNumber + 1;
    std::string cells;
    int next = 0, first = -1, last = -1;
    for (pugi::xml_node cell : childrenNamed(row, "Cell")) {
      const int column = attributeNamed(cell, "Index") ? attrInt(cell, "Index") - 1 : next;
      const int across = attrInt(cell, "MergeAcross"), down = attrInt(cell, "MergeDown");
      // A merged cell uses up the columns it covers: at column 0 with MergeAcross 3 the next cell
      // starts at 4, and the merge is written as A1:D1 in row 1.
      next = column + across + 1;
      if (first < 0) first = column;
      last = next - 1;
      const std::string ref = columnName(column) + std::to_string(rowNumber);
      if (across || down) {
        merges += "<mergeCell ref=\"" + ref + ":" + columnName(column + across) + std::to_string(rowNumber + down) + "\"/>";
        ++mergeCount;
      }
      cells += "<c r=\"" + ref + "\"";
      // An unknown style and format 0 are both left out, since a cell without the attribute uses
      // format 0.
      const auto xf = styles.xf.find(attr(cell, "StyleID"));
      if (xf != styles.xf.end() && xf->second != 0) cells += " s=\"" + std::to_string(xf->second) + "\"";
      const pugi::xml_node data = childNamed(cell, "Data");
      const std::string formula = attr(cell, "Formula");
      const std::string type = attr(data, "Type");
      std::string value;
      allText(data, value);
      std::string f;
      if (!formula.empty()) {
        f = "<f>";
        // References in the source are relative to the cell, so its own position is needed: in D5,
        // RC[-2] means B5. The row is passed zero-based, like the column.
        appendXmlEscaped(f, a1Formula(formula, rowNumber - 1, column));
        f += "</f>";
      }
      // A cell without Data still matters for its style, or for a formula that has no stored
      // result.
      if (!data) {
        cells += f.empty() ? "/>" : ">" + f + "</c>";
      } else if (type == "Number" || type == "Boolean" || type == "Error" || (type == "String" && !f.empty())) {
        // These values stand directly in the cell. A number needs no type attribute, and "str"
        // marks text that is the result of a formula.
        cells += type == "Boolean" ? " t=\"b\">" : type == "Error" ? " t=\"e\">" : type == "String" ? " t=\"str\">" : ">";
        cells += f + "<v>";
        appendCellText(cells, value);
        cells += "</v></c>";
      } else if (layout != TwinLayout::Excel &&
                 !data.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
        // Both of these layouts keep plain text inside the cell instead of in the shared table.
        if (layout == TwinLayout::StringValues) {
          cells += " t=\"str\"><v>";
          appendCellText(cells, value);
          cells += "</v></c>";
        } else {
          cells += " t=\"inlineStr\"><is>";
          appendT(cells, value);
          cells += "</is></c>";
        }
      } else {
        // Rich text takes this path in every layout, so the string table can have items even when
        // plain text is stored in the cells.
        cells += " t=\"s\"><v>" + std::to_string(stringItem(data, strings)) + "</v></c>";
      }
    }
    // `lastColumn` is a count, and `last` includes merged columns. A row without cells leaves
    // `last` at -1 and changes nothing.
    if (last + 1 > lastColumn) lastColumn = last + 1;
    rows += "<row r=\"" + std::to_string(rowNumber) + "\"";
    // Spans are one-based: cells from column 0 to 3 give "1:4". A row without cells has none.
    if (first >= 0 && layout == TwinLayout::Excel) rows += " spans=\"" + std::to_string(first + 1) + ":" + std::to_string(last + 1) + "\"";
    // A row that switches off automatic height but names none is fixed at the default 13.5.
    if (!attr(row, "Height").empty()) rows += " ht=\"" + attr(row, "Height") + "\" customHeight=\"1\"";
    else if (attr(row, "AutoFitHeight") == "0") rows += " ht=\"13.5\" customHeight=\"1\"";
    if (layout == TwinLayout::Excel) rows += " x14ac:dyDescent=\"0.15\"";
    rows += cells.empty() ? "/>" : ">" + cells + "</row>";
  }
  std::string out(kProlog);
  // The x14ac prefix is needed in every layout, because the sheet format below uses it even when
  // the rows do not. Ignorable lets readers that don't know it pass over it.
  out += "<worksheet xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" + std::string(kRel) +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">";
  // Runs from A1 to the last row and the widest column, so 15 rows and 8 columns give "A1:H15". A
  // sheet without rows gives just "A1". It takes the number of the last row read, so rows must
  // come in ascending order.
  out += "<dimension ref=\"A1" + (rowNumber > 0 ? ":" + columnName(lastColumn > 0 ? lastColumn - 1 : 0) + std::to_string(rowNumber) : "") + "\"/>";
  out += "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
         "<sheetFormatPr defaultColWidth=\"9\" defaultRowHeight=\"13.5\" x14ac:dyDescent=\"0.15\"/>";
  // The format fixes the order of these elements: columns, then sheet data, then merges, then page
  // settings. Excel may report the file as damaged if they are swapped.
  out += colsOf(table);
  out += rows.empty() ? "<sheetData/>" : "<sheetData>" + rows + "</sheetData>";
  // Left out when there are no merges, as the element may not be empty.
  if (mergeCount) out += "<mergeCells count=\"" + std::to_string(mergeCount) + "\">" + merges + "</mergeCells>";
  out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
         "<pageSetup paperSize=\"9\" orientation=\"portrait\"/></worksheet>";
  return out;
}

std::string relationship(int id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"rId" + std::to_string(id) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + std::string(type) +
         "\" Target=\"" + std::string(target) + "\"/>";
}

}  // namespace

std::size_t writeXlsxTwin(const pugi::xml_document& doc, const std::string& path, TwinLayout layout) {
  const pugi::xml_node workbook = doc.document_element();
  const Styles styles = readStyles(workbook);
  SharedStrings strings;
  ZipWriter zip;
  std::vector<std::string> sheets;  // worksheet parts, deflated once the strings are known
  std::string sheetList, rels, overrides;
  int n = 0;
  for (pugi::xml_node worksheet : childrenNamed(workbook, "Worksheet")) {
    // The same number ties a sheet together: its sheetId, its rId, and the name sheetN.xml, which
    // appears in the relationship, the content type and the zip entry below. These must change
    // together.
    ++n;
    sheets.push_back(worksheetPart(worksheet, styles, strings, layout));
    sheetList += "<sheet name=\"";
    appendXmlEscaped(sheetList, attr(worksheet, "Name"));
    sheetList += "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"rId" + std::to_string(n) + "\"/>";
    rels += relationship(n, "worksheet", "worksheets/sheet" + std::to_string(n) + ".xml");
    overrides += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(n) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  // Styles and strings take the two ids after the sheets, so with three sheets they are rId4 and
  // rId5 and cannot clash.
  rels += relationship(n + 1, "styles", "styles.xml");
  rels += relationship(n + 2, "sharedStrings", "sharedStrings.xml");

  zip.add("[Content_Types].xml",
          std::string(kProlog) +
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" +
              overrides +
              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
              "</Types>");
  zip.add("_rels/.rels", std::string(kProlog) +
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                             relationship(1, "officeDocument", "xl/workbook.xml") + "</Relationships>");
  zip.add("xl/workbook.xml", std::string(kProlog) + "<workbook xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" +
                                 std::string(kRel) +
                                 "\"><workbookPr defaultThemeVersion=\"166925\"/><bookViews><workbookView xWindow=\"0\" "
                                 "yWindow=\"0\" windowWidth=\"22260\" windowHeight=\"12645\"/></bookViews><sheets>" +
                                 sheetList + "</sheets><calcPr calcId=\"191029\"/></workbook>");
  zip.add("xl/_rels/workbook.xml.rels", std::string(kProlog) +
                                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                                            rels + "</Relationships>");
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    zip.add("xl/worksheets/sheet" + std::to_string(k + 1) + ".xml", sheets[k]);
    // Frees the text of each sheet as soon as it has been handed over, so that large workbooks do
    // not keep all of it to the end. add() must be finished with it by then.
    sheets[k] = std::string();
  }
  zip.add("xl/styles.xml", stylesPart(styles));
  // `count` is the number of cells that refer to the table, `uniqueCount` the number of items in
  // it.
  zip.add("xl/sharedStrings.xml", std::string(kProlog) + "<sst xmlns=\"" + std::string(kMain) + "\" count=\"" +
                                      std::to_string(strings.uses) + "\" uniqueCount=\"" +
                                      std::to_string(strings.index.size()) + "\">" + strings.items + "</sst>");
  return zip.write(path);
}

}  // namespace genproject
