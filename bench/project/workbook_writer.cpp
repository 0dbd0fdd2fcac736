/*
 * Turns a workbook plan, or a list of mappings, into an XML spreadsheet file, drawing names,
 * numbers and irregularities at random as it writes. Each sheet goes out in a fixed order:
 * worksheet start, table start with its declared size, columns, rows, table end with options,
 * worksheet end. The size stands before the rows, so a sheet's writer must know its row count,
 * skipped and blank rows included, before it writes the first one. One generator is passed by
 * reference through the whole workbook, so adding, dropping or moving a draw changes what is drawn
 * from it afterwards.
 */
#include "workbook_writer.h"

#include <cctype>
#include <cstdio>

#include "cells.h"
#include "excel_parts.h"
#include "out_file.h"
#include "testkit/workbook_xml.h"
#include "texts.h"

namespace genproject {
namespace {

namespace testkit = langexport::testkit;

std::string number(long long v) { return std::to_string(v); }

// FNV-1a: the same on every platform, unlike std::hash.
std::uint64_t nameHash(const std::string& s) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  // The bytes are read as unsigned char, so those of a Chinese sheet name enter as 128 to 255
  // whether plain char is signed or not.
  for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// Two digits always follow the point: 7 and 5 give "7.05", and the range is 0.00 to 9999.99.
std::string decimal(Rng& r) {
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%d.%02d", r.between(0, 9999), r.between(0, 99));
  return tmp;
}

// The cast to unsigned char is required, since toupper is undefined for negative values other than
// EOF. It works byte by byte, so in the default C locale the bytes of Chinese names stay as they
// are.
std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

void openWorksheet(OutFile& o, std::string_view name) {
  testkit::appendWorksheetStart(o.pending(), testkit::kExcelLayout, name);
}

void closeWorksheet(OutFile& o) {
  testkit::appendWorksheetEnd(o.pending(), testkit::kExcelLayout);
  o.settle();
}

// The table's end and the options Excel writes after it; the worksheet stays open.
void closeTable(OutFile& o, Rng& r, bool selected, int frozenRows) {
  testkit::appendTableEnd(o.pending(), testkit::kExcelLayout);
  writeWorksheetOptions(o, r, selected, frozenRows);
}

// The declared counts must cover every row and column written later, so callers add up titles,
// blank rows and skipped rows first. Counts below 1 are raised to 1.
void openTable(OutFile& o, int columns, int rows) {
  testkit::appendTableStart(o.pending(), testkit::kExcelLayout,
                            " ss:ExpandedColumnCount=\"" + number(columns < 1 ? 1 : columns) +
                                "\" ss:ExpandedRowCount=\"" + number(rows < 1 ? 1 : rows) +
                                "\" x:FullColumns=\"1\"\r\n   x:FullRows=\"1\" ss:DefaultColumnWidth=\"54\" "
                                "ss:DefaultRowHeight=\"13.5\"");
}

// `expected` is the zero-based position a column takes when it carries no Index, and an Index is
// written only where the plan jumps. A merged header at position 2 spans two columns and sets it
// to 4: a next column at 4 needs no Index, one at 5 gets Index 6.
void writeColumns(OutFile& o, Rng& r, const SheetPlan& sheet) {
  int expected = 0;
  for (const Column& c : sheet.columns) {
    o << "   <Column";
    if (c.pos != expected) o << " ss:Index=\"" << static_cast<long long>(c.pos + 1) << '"';
    int width = c.kind == ColumnKind::Description ? 240 : c.kind == ColumnKind::Name ? 120 : r.between(40, 90);
    o << " ss:AutoFitWidth=\"0\" ss:Width=\"" << static_cast<long long>(width) << ".75\"";
    if (c.headerMerged) {
      o << " ss:Span=\"1\"";
      expected = c.pos + 2;
    } else {
      expected = c.pos + 1;
    }
    o << "/>\r\n";
  }
}

// Whether the data row at `row` is written with a row Index (rows left blank before it).
bool skipsBefore(std::uint64_t seed, int row) {
  // The stream is built from the seed and the row alone, not from the sheet's running generator,
  // so asking twice gives the same answer. writeMappedSheet depends on that: it asks once to size
  // the table and again while writing the rows. The chance is 3 in 1000.
  Rng h = streamFor(seed, static_cast<std::uint64_t>(row) + 0x51ED);
  return h.permille(3);
}

// `pos` is zero-based. Style, merge and comment keep their defaults for the caller to fill in.
CellSpec textCell(int pos, std::string text) {
  CellSpec c;
  c.pos = pos;
  c.type = DataType::String;
  c.text = std::move(text);
  return c;
}

void writeMappedSheet(OutFile& o, Rng& r, const SheetPlan& sheet, std::uint64_t seed, bool selected) {
  int skipped = 0;
  // Each skip leaves two blank rows, and three rows stand above the data. With 10 data rows, one
  // skip and one trailing blank row the table is declared with 3 + 10 + 2 + 1 = 16 rows.
  for (int i = 0; i < sheet.rows; ++i) skipped += skipsBefore(seed, i) ? 1 : 0;
  int trailingBlank = r.between(0, 2);
  openWorksheet(o, sheet.name);
  openTable(o, sheet.columnCount, 3 + sheet.rows + skipped * 2 + trailingBlank);
  writeColumns(o, r, sheet);

  std::vector<CellSpec> cells;
  // Row position 0: a merged title, now and then a version note after it.
  CellSpec title = textCell(0, sheet.name + " 文本配置表（" + makeName(r) + "）");
  title.style = "s62";
  // `merge` counts the extra columns covered, so 3 makes the title span positions 0 to 3. The
  // version note needs at least six columns and goes in the last one, position 5 or later, clear
  // of the title.
  title.merge = sheet.columnCount > 4 ? 3 : 0;
  cells.push_back(title);
  if (sheet.columnCount > 5 && r.permille(500)) cells.push_back(textCell(sheet.columnCount - 1, "版本 v1." + number(r.between(0, 9))));
  writeRow(o, cells, " ss:AutoFitHeight=\"0\" ss:Height=\"27\"");

  // Row position 1: the headers the mapping names; gap columns stay out.
  cells.clear();
  for (const Column& c : sheet.columns) {
    CellSpec h = textCell(c.pos, c.header);
    h.style = "s63";
    if (c.headerMerged) h.merge = 1;
    if (c.kind == ColumnKind::Key && r.permille(300)) h.comment = "导出用的文本键，不要重复";
    cells.push_back(std::move(h));
  }
  writeRow(o, cells, "");

  // Row position 2: captions for the designers; some left empty.
  cells.clear();
  for (const Column& c : sheet.columns)
    if (!c.optional || r.permille(700)) cells.push_back(textCell(c.pos, c.caption));
  writeRow(o, cells, " ss:AutoFitHeight=\"0\"");

  // The row number is appended to this base, so keys within a sheet stay distinct: row 12 of a
  // sheet named "item" gets "ITEM_12".
  std::string keyBase = upper(sheet.name);
  int rowNumber = 3;
  for (int i = 0; i < sheet.rows; ++i) {
    cells.clear();
    bool tall = false;
    int columnIndex = 0;
    // A text in several languages carries the same placeholder and tag in each.
    bool placeholder = false;
    bool tag = false;
    // Set by the Name column and read by the Translation columns of the same row, as are the two
    // flags above. The Name column must therefore come before them in the plan; otherwise they
    // would see an empty name and no marks.
    std::string name;
    // Captures the flags by reference, so it uses their values at the time of the call. With both
    // set, "Sword" becomes "<color=#ffcc00>Sword{0}</color>".
    const auto marked = [&](std::string text) {
      if (placeholder) text += "{0}";
      return tag ? "<color=#ffcc00>" + text + "</color>" : text;
    };
    for (std::size_t k = 0; k < sheet.columns.size(); ++k) {
      const Column& c = sheet.columns[k];
      // A cell stored in a gap column now and then; it must not move later columns.
      if (c.pos > columnIndex && r.permille(30)) cells.push_back(textCell(c.pos - 1, "内部"));
      // Advanced before any skip below, so a column whose cell is left out is not taken for a gap
      // by the next one.
      columnIndex = c.pos + 1;
      if (c.optional && r.permille(c.kind == ColumnKind::Remark ? 850 : 120)) {
        // Most blanks have no cell at all; about 6 in 100 keep a styled cell without text, which a
        // reader must also treat as blank.
        if (r.permille(60)) {
          CellSpec empty;
          empty.pos = c.pos;
          empty.style = "s67";
          cells.push_back(empty);
        }
        continue;
      }
      CellSpec cell;
      cell.pos = c.pos;
      switch (c.kind) {
        case ColumnKind::Id:
          cell.type = DataType::Number;
          cell.text = number(100000 + i);
          break;
        case ColumnKind::Key:
          // Inside the switch, `continue` moves on to the next column, so no cell is added and the
          // rest of the row is still written.
          if (r.permille(4)) continue;  // a row someone left without a key
          cell = textCell(c.pos, keyBase + "_" + number(i));
          break;
        case ColumnKind::Name:
          name = makeName(r);
          if (sheet.languages) {
            placeholder = r.permille(300);
            tag = r.permille(100);
            name = marked(std::move(name));
          }
          cell = textCell(c.pos, name);
          // Rich text puts words of its own in; a text in three languages stays plain.
          if (r.permille(30) && !sheet.languages) {
            cell.type = DataType::Rich;
            cell.text = richMarkup(r, cell.text);
          }
          if (r.permille(15)) cell.comment = makeRemark(r);
          break;
        case ColumnKind::Description: {
          std::string text = makeDescription(r);
          // One line feed in any description makes the whole row tall: 40.5 is three times the
          // default height of 13.5.
          tall = tall || text.find('\n') != std::string::npos;
          cell = textCell(c.pos, std::move(text));
          cell.style = "s64";
          if (r.permille(60)) {
            cell.type = DataType::Rich;
            cell.text = richMarkup(r, cell.text);
          }
          break;
        }
        case ColumnKind::Icon: cell = textCell(c.pos, "Icon/" + sheet.name + "/icon_" + number(r.between(1, 9999)) + ".png"); break;
        case ColumnKind::Number:
          cell.type = DataType::Number;
          if (r.permille(300)) {
            cell.text = decimal(r);
            cell.style = "s65";
          } else {
            cell.text = number(r.between(0, 100000));
          }
          break;
        // The formula sums the two or three cells to its left, so the column must stand at
        // position 3 or later for RC[-3] to exist. The stored result is drawn at random and does
        // not match the sum.
        case ColumnKind::Formula:
          cell.type = DataType::Number;
          cell.formula = "=SUM(RC[-" + number(r.between(2, 3)) + "]:RC[-1])";
          cell.text = number(r.between(0, 300000));
          break;
        // English text is drawn anew and then marked. Other languages reuse `name`, which already
        // carries its marks, so marking it again would double them.
        case ColumnKind::Translation:
          // English of about the name's length; the Japanese column has the name's characters.
          cell = textCell(c.pos, c.language == "en" ? marked(makeEnglish(r, r.between(1, 3))) : name);
          break;
        case ColumnKind::Remark:
          cell = textCell(c.pos, makeRemark(r));
          cell.style = "s66";
          break;
      }
      cells.push_back(std::move(cell));
    }
    addMerges(r, cells, sheet.columnCount, 30);
    std::string attrs;
    ++rowNumber;
    // Stays 0 for a row that directly follows the previous one. After a skip it is the row's
    // one-based number: if the first data row is skipped ahead, rowNumber goes from 4 to 6 and
    // rows 4 and 5 stay blank.
    std::int64_t rowIndex = 0;
    if (skipsBefore(seed, i)) {
      rowNumber += 2;
      rowIndex = rowNumber;
    }
    if (tall) attrs = " ss:Height=\"40.5\"";
    else if (r.permille(200)) attrs = " ss:AutoFitHeight=\"0\"";
    writeRow(o, cells, attrs, rowIndex);
  }
  cells.clear();
  // These rows are part of the declared size but do not advance rowNumber, so the filter range
  // below ends at the last data row.
  for (int i = 0; i < trailingBlank; ++i) writeRow(o, cells, " ss:AutoFitHeight=\"0\"");
  closeTable(o, r, selected, 3);
  if (r.permille(300)) {
    // The filter starts at row 2, the headers. Ten data rows without a skip end it at row 13. It
    // belongs after the table's options, which is why closeTable leaves the worksheet open.
    o << "  <AutoFilter x:Range=\"R2C1:R" << static_cast<long long>(rowNumber) << "C" << static_cast<long long>(sheet.columnCount)
      << "\"\r\n   xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n  </AutoFilter>\r\n";
  }
  closeWorksheet(o);
}

void writeNumericSheet(OutFile& o, Rng& r, const SheetPlan& sheet) {
  openWorksheet(o, sheet.name);
  openTable(o, sheet.columnCount, sheet.rows + 2);
  writeColumns(o, r, sheet);
  std::vector<CellSpec> cells;
  for (const Column& c : sheet.columns) cells.push_back(textCell(c.pos, c.header));
  writeRow(o, cells, "");
  cells.clear();
  for (const Column& c : sheet.columns) cells.push_back(textCell(c.pos, c.caption));
  writeRow(o, cells, "");
  for (int i = 0; i < sheet.rows; ++i) {
    cells.clear();
    for (const Column& c : sheet.columns) {
      // Leaving a cell out does not shift the later ones, because each carries its own position.
      if (c.optional && r.permille(250)) continue;
      CellSpec cell;
      cell.pos = c.pos;
      cell.type = DataType::Number;
      if (c.kind == ColumnKind::Id) {
        cell.text = number(1 + i);
      } else if (c.kind == ColumnKind::Formula) {
        cell.formula = "=RC[-1]*" + number(r.between(2, 9)) + "+R[-1]C";
        cell.text = decimal(r);
      } else {
        cell.text = r.permille(400) ? decimal(r) : number(r.between(0, 5000));
      }
      cells.push_back(std::move(cell));
    }
    writeRow(o, cells, "");
  }
  closeTable(o, r, false, 2);
  closeWorksheet(o);
}

void writeNotesSheet(OutFile& o, Rng& r, const SheetPlan& sheet) {
  openWorksheet(o, sheet.name);
  openTable(o, 8, sheet.rows);
  // One Column element with Span 7 describes all eight columns, and each row below is a single
  // cell merged across the same eight. The plan's column list is not used.
  o << "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"80.25\" ss:Span=\"7\"/>\r\n";
  std::vector<CellSpec> cells;
  for (int i = 0; i < sheet.rows; ++i) {
    cells.clear();
    CellSpec c = textCell(0, makeDescription(r));
    c.merge = 7;
    c.style = "s64";
    cells.push_back(std::move(c));
    writeRow(o, cells, " ss:AutoFitHeight=\"0\" ss:Height=\"54\"");
  }
  closeTable(o, r, true, 0);
  closeWorksheet(o);
}

void writeEmptySheet(OutFile& o, Rng& r, const SheetPlan& sheet) {
  openWorksheet(o, sheet.name);
  openTable(o, 1, 1);
  closeTable(o, r, false, 0);
  closeWorksheet(o);
}

}  // namespace

std::size_t writeWorkbook(const std::string& path, const WorkbookPlan& workbook) {
  Rng r{workbook.seed};
  OutFile o(path);
  writePrologue(o, r, r.permille(500) ? "策划" : "designer");
  bool first = true;
  for (const SheetPlan& sheet : workbook.sheets) {
    // Mixing the name into the seed ties a sheet's skipped rows to its name rather than its place
    // in the workbook. The order of the tests matters: `mapped` wins over `numeric`, and the row
    // count only decides between notes and empty for what is left.
    if (sheet.mapped) writeMappedSheet(o, r, sheet, workbook.seed ^ nameHash(sheet.name), first);
    else if (sheet.numeric) writeNumericSheet(o, r, sheet);
    else if (sheet.rows > 0) writeNotesSheet(o, r, sheet);
    else writeEmptySheet(o, r, sheet);
    first = false;
  }
  writeEpilogue(o);
  return o.written();
}

std::size_t writeMappingWorkbook(const std::string& path, const std::vector<MappingRow>& rows, std::uint64_t seed) {
  // An index this large keeps the stream apart from those of items numbered from zero.
  Rng r = streamFor(seed, 0xFFFFFFFFull);
  OutFile o(path);
  writePrologue(o, r, "策划");
  openWorksheet(o, "language");
  openTable(o, 5, static_cast<int>(rows.size()) + 3);
  // The first element covers the id column, the second with Span 3 the other four, matching the
  // five declared above.
  o << "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"45\"/>\r\n"
       "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"150\" ss:Span=\"3\"/>\r\n";
  std::vector<CellSpec> cells;
  CellSpec title = textCell(0, "多语言导出配置");
  title.merge = 4;
  title.style = "s62";
  cells.push_back(title);
  writeRow(o, cells, " ss:AutoFitHeight=\"0\" ss:Height=\"27\"");
  const char* headers[] = {"编号", "表单名", "Key列", "Value列", "导出文件"};
  const char* captions[] = {"id", "sheet", "key", "value", "file"};
  cells.clear();
  for (int i = 0; i < 5; ++i) {
    CellSpec h = textCell(i, headers[i]);
    h.style = "s63";
    cells.push_back(h);
  }
  writeRow(o, cells, "");
  cells.clear();
  for (int i = 0; i < 5; ++i) cells.push_back(textCell(i, captions[i]));
  writeRow(o, cells, "");
  long long id = 1;
  for (const MappingRow& m : rows) {
    cells.clear();
    CellSpec c;
    c.type = DataType::Number;
    c.text = number(id++);
    cells.push_back(c);
    cells.push_back(textCell(1, m.sheet));
    cells.push_back(textCell(2, m.key));
    cells.push_back(textCell(3, m.value));
    cells.push_back(textCell(4, m.table));
    writeRow(o, cells, "");
  }
  closeTable(o, r, true, 3);
  closeWorksheet(o);
  // writeNotesSheet reads only the name and the row count, so the columns can stay empty. The
  // values are positional and depend on the field order of SheetPlan.
  SheetPlan notes{"说明", false, false, 6, {}, 0};
  writeNotesSheet(o, r, notes);
  writeEpilogue(o);
  return o.written();
}

}  // namespace genproject
