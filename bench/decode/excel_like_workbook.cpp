/*
 * Builds a synthetic XML Spreadsheet 2003 workbook in one string, by appending to it from front to
 * back. The prologue with its styles comes first, then six worksheets, then the closing tag, and
 * that order is what makes the result well formed. One pseudo-random generator is passed by
 * reference through the worksheets, rows and phrases, so each draw depends on how many were made
 * before it. Adding, dropping or reordering a draw therefore changes the text that follows, and
 * timings from before and after such a change no longer cover the same bytes.
 */
#include "bench/decode/excel_like_workbook.h"

#include <cstdint>
#include <string_view>

#include "testkit/workbook_xml.h"

namespace langexport::bench {
namespace {

// Excel's layout with LF line ends, as the workbook reads after a trip through Git.
constexpr testkit::XmlLayout kLayout{"\n", true};

// A fixed pseudo-random sequence, so every run times the same bytes.
struct Random {
  // The fixed starting value makes the sequence repeatable; each new Random starts over from it.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  std::uint32_t next() {
    // A linear congruential step whose modulus is 2^64, through the wraparound of unsigned
    // arithmetic.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Keeps the top 31 bits, because the low bits of such a generator repeat after short periods.
    return static_cast<std::uint32_t>(state >> 33);
  }
  // Gives a value from 0 to n - 1; n must not be 0, since it is the divisor.
  std::size_t below(std::size_t n) { return next() % n; }
};

constexpr std::string_view kChinese[] = {
    "攻击力", "防御力", "生命值", "暴击率", "技能冷却时间", "商店", "背包已满，请整理后再试",
    "恭喜获得", "任务完成", "点击领取奖励", "当前等级", "经验值不足", "确定", "取消",
    "请输入角色名称", "服务器维护中", "活动将于", "开启", "金币", "钻石", "体力",
};
constexpr std::string_view kEnglish[] = {
    "Attack", "Defense", "Health", "Critical rate", "Cooldown", "Shop", "Bag is full",
    "Congratulations", "Quest complete", "Claim reward", "Level", "Not enough XP", "OK", "Cancel",
};

// Appends to `out` without clearing it. A word takes two draws, one for the language (one in four
// is English) and one for the entry. English words bring a trailing space, so a phrase can end in
// one.
void phrase(std::string& out, Random& r, std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) {
    if (r.below(4) == 0) {
      out += kEnglish[r.below(std::size(kEnglish))];
      out += ' ';
    } else {
      out += kChinese[r.below(std::size(kChinese))];
    }
  }
}

void header(std::string& out) {
  testkit::appendWorkbookStart(out, kLayout);
  out +=
      " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n"
      "  <Author>策划</Author>\n  <LastAuthor>策划组</LastAuthor>\n"
      "  <Created>2024-03-01T08:00:00Z</Created>\n  <LastSaved>2024-06-18T10:24:31Z</LastSaved>\n"
      "  <Version>16.00</Version>\n </DocumentProperties>\n"
      " <OfficeDocumentSettings xmlns=\"urn:schemas-microsoft-com:office:office\">\n"
      "  <AllowPNG/>\n </OfficeDocumentSettings>\n"
      " <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
      "  <WindowHeight>12645</WindowHeight>\n  <WindowWidth>28800</WindowWidth>\n"
      "  <WindowTopX>32767</WindowTopX>\n  <WindowTopY>32767</WindowTopY>\n"
      "  <ProtectStructure>False</ProtectStructure>\n  <ProtectWindows>False</ProtectWindows>\n"
      " </ExcelWorkbook>\n <Styles>\n"
      "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\n   <Alignment ss:Vertical=\"Center\"/>\n   <Borders/>\n"
      "   <Font ss:FontName=\"等线\" x:CharSet=\"134\" ss:Size=\"11\" ss:Color=\"#000000\"/>\n"
      "   <Interior/>\n   <NumberFormat/>\n   <Protection/>\n  </Style>\n";
  // Declares s62 to s79. Rows refer to s63 through s66, so those IDs have to stay in this range;
  // the others are there as more markup for the decoder to read.
  for (int i = 62; i < 80; ++i) {
    out += "  <Style ss:ID=\"s" + std::to_string(i) +
           "\">\n   <Alignment ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\n   <Borders>\n"
           "    <Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\n"
           "    <Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\n"
           "   </Borders>\n   <Font ss:FontName=\"微软雅黑\" x:CharSet=\"134\" x:Family=\"Swiss\" ss:Size=\"10\"/>\n"
           "   <Interior ss:Color=\"#FFF2CC\" ss:Pattern=\"Solid\"/>\n  </Style>\n";
  }
  out += " </Styles>\n";
}

// Phrases are appended straight to a cell's text, so the sequence of draws stays fixed.
testkit::XmlCell textCell(std::string_view style) {
  testkit::XmlCell cell;
  cell.styleId = style;
  return cell;
}

// The row number `n` goes into the key alone. It starts again at 0 on each worksheet, so the same
// keys recur from sheet to sheet.
void row(std::string& out, Random& r, std::size_t n) {
  testkit::XmlRow line;
  line.attributes = " ss:AutoFitHeight=\"0\" ss:Height=\"16.5\"";
  testkit::XmlCell key = textCell("s63");
  key.text = "ui_text_" + std::to_string(n);
  line.cells.push_back(key);
  testkit::XmlCell id;
  id.type = testkit::DataType::Number;
  id.text = std::to_string(r.below(100000));
  line.cells.push_back(id);
  // Of ten equally likely kinds, 0 is rich text, 1 and 2 get a line break, 3 gets a comment, and 4
  // to 9 are plain text.
  const std::size_t kind = r.below(10);
  if (kind == 0) {
    // A rich-text cell: one run in another colour, as Excel writes it.
    testkit::XmlCell rich = textCell("s64");
    rich.type = testkit::DataType::Rich;
    // Rich text is given as finished markup. The phrases can go in unescaped because no entry in
    // the two word tables contains a markup character.
    rich.text = "<Font html:Color=\"#000000\">";
    phrase(rich.text, r, 3);
    rich.text += "</Font><B><Font html:Color=\"#FF0000\">";
    phrase(rich.text, r, 1);
    rich.text += "</Font></B><Font html:Color=\"#000000\">";
    phrase(rich.text, r, 2);
    rich.text += "</Font>";
    line.cells.push_back(rich);
  } else {
    testkit::XmlCell text = textCell("s65");
    phrase(text.text, r, 2 + r.below(6));
    if (kind <= 2) {
      text.text += '\n';  // Excel's line break inside a cell
      phrase(text.text, r, 1 + r.below(4));
    }
    if (kind == 3) phrase(text.comment, r, 3);
    line.cells.push_back(text);
  }
  // Columns left empty, then a cell that says where it stands.
  testkit::XmlCell note;
  // Key, id and text fill columns 1 to 3, so an index of 5, 6 or 7 leaves one to three columns
  // empty. The styled cell after it lands in column 6, 7 or 8, which is why the table declares
  // eight columns.
  note.index = static_cast<std::int64_t>(5 + r.below(3));
  phrase(note.text, r, 1 + r.below(3));
  line.cells.push_back(note);
  testkit::XmlCell styled = textCell("s66");
  // A cell with a style but no data, a case the decoder also has to step over.
  styled.type = testkit::DataType::None;
  line.cells.push_back(styled);
  testkit::appendRow(out, kLayout, line);
}

void worksheet(std::string& out, Random& r, int index, std::size_t rows) {
  testkit::appendWorksheetStart(out, kLayout, "语言表" + std::to_string(index));
  testkit::appendTableStart(out, kLayout,
                            " ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"" + std::to_string(rows + 3) +
                                "\" x:FullColumns=\"1\"\n   x:FullRows=\"1\" ss:DefaultColumnWidth=\"54\" "
                                "ss:DefaultRowHeight=\"13.5\"");
  out += "   <Column ss:Width=\"120\"/>\n   <Column ss:AutoFitWidth=\"0\" ss:Width=\"300\" ss:Span=\"2\"/>\n";
  testkit::appendRow(out, kLayout, {{"说明"}});
  // The 5 is the column index of the Note heading, which leaves column 4 empty just as the data
  // rows do.
  testkit::appendRow(out, kLayout, {{"Key"}, {"Id"}, {"Text"}, {"Note", 5}});
  testkit::appendRow(out, kLayout, testkit::atRow(4, {}));
  for (std::size_t i = 0; i < rows; ++i) row(out, r, i);
  testkit::appendTableEnd(out, kLayout);
  out += "  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
         "   <PageSetup>\n    <Header x:Margin=\"0.3\"/>\n    <Footer x:Margin=\"0.3\"/>\n   </PageSetup>\n"
         "   <Panes>\n    <Pane>\n     <Number>3</Number>\n     <ActiveRow>1</ActiveRow>\n    </Pane>\n   </Panes>\n"
         "   <ProtectObjects>False</ProtectObjects>\n   <ProtectScenarios>False</ProtectScenarios>\n"
         "  </WorksheetOptions>\n";
  testkit::appendWorksheetEnd(out, kLayout);
}

}  // namespace

std::string excelLikeWorkbook(std::size_t targetBytes) {
  // A fresh generator for each call is what makes equal sizes give equal bytes.
  Random r;
  std::string out;
  // The size is only an estimate, so an eighth is added to make regrowing the string unlikely.
  out.reserve(targetBytes + targetBytes / 8);
  header(out);
  constexpr int kSheets = 6;
  // One row comes to about 490 bytes; spread the rows over the worksheets.
  const std::size_t rowsPerSheet = targetBytes / 490 / kSheets + 1;
  // For a target of 8388608 bytes each worksheet gets 8388608 / 490 / 6 + 1 = 2854 data rows. The
  // added 1 leaves at least one row for a tiny target.
  for (int i = 1; i <= kSheets; ++i) worksheet(out, r, i, rowsPerSheet);
  testkit::appendWorkbookEnd(out, kLayout);
  return out;
}

}  // namespace langexport::bench
