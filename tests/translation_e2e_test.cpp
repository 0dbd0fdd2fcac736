// `langexport check` over a worksheet holding one text in three languages, as a user runs it:
// texts that agree by construction give no finding, and one fault of each kind put in at
// random rows gives exactly those findings, in both workbook formats and both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "check/finding_kinds.h"
#include "check/translation_messages.h"
#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::MappingRow;
using testing::ProjectDir;
using testing::XmlCell;

// Builds a project whose three language texts share a tail of placeholders, tags and escapes
// chosen by row number, runs the tool on it and compares the output with text assembled here. Both
// workbook writers take their cells from textsOf, where a null Faults pointer gives the texts that
// agree. checkIn writes the files and runs the check, while expectedFindings works out the lines
// for the same faults through the message functions. Each side calls randomFaults for itself, so
// that function has to return the same rows every time. Data row r stands on sheet row r + 4
// throughout.
constexpr std::size_t kRows = 2000;

// What each text carries beside its words, and how wide that stands (placeholders and tags
// count nothing; a format's escape counts as the one character it gives).
struct Piece {
  std::string text;
  std::int64_t width;
};

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> all = {
      {" {0}", 1},          {" {1:N0}", 1},         {" {name}", 1},         {" %1$s/%2$d", 2},
      {" %s:%d", 2},        {" %5.1f", 1},          {" <color=#ff0000>!</color>", 2},
      {" <b><i>!</i></b>", 2}, {" <sprite=1><br>", 1}, {" [b]!![/b]", 3},   {" [color=red]![/color]", 2},
      {"\\n!", 3},          {"\\t", 2},             {" {{x}}", 4},          {" 100%%", 5},
      {" <size=120%>!</size>", 2},
  };
  return all;
}

// Joins two of the 16 pieces. As 7 is coprime to 16, the second index also runs through the whole
// list, and it never equals the first, since 6 * row + 3 is odd. Row 5 takes pieces 5 and 38 % 16
// = 6, the " %5.1f" and the colour tag. Changing the number of pieces can break both properties.
std::string piecesOf(std::size_t row) {
  const std::vector<Piece>& p = pieces();
  return p[row % p.size()].text + p[(row * 7 + 3) % p.size()].text;
}

// Has to pick the same two indexes as piecesOf, or the expected width no longer belongs to the
// text. Row 5 gives 1 + 2 = 3.
std::int64_t piecesWidth(std::size_t row) {
  const std::vector<Piece>& p = pieces();
  return p[row % p.size()].width + p[(row * 7 + 3) % p.size()].width;
}

// Counts occurrences that do not overlap. `what` must not be empty, as the search moves on by its
// length.
std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// The rows where a fault of each kind is put in (data rows, counted from 0).
struct Faults {
  std::size_t placeholder, markup, escape, edgeSpace, missing, sameAsSource, tooLong;
};

// The fixed seed makes repeated calls agree within one build. Taking the first seven entries of a
// shuffled list gives seven different rows, so no row carries two faults; kRows must therefore be
// at least 7.
Faults randomFaults() {
  std::mt19937 random(29);
  std::vector<std::size_t> rows(kRows);
  for (std::size_t k = 0; k < kRows; ++k) rows[k] = k;
  std::shuffle(rows.begin(), rows.end(), random);
  return Faults{rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6]};
}

struct Texts {
  std::string key, zh, en, ja;
};

// All three languages get the same pieces, so without a fault their placeholders, tags and escapes
// match. The Chinese text is never altered, because the findings are stated against it.
Texts textsOf(std::size_t row, const Faults* faults) {
  const std::string number = std::to_string(row);
  Texts t{"k" + number, "物品" + number + piecesOf(row), "Item " + number + piecesOf(row),
          "アイテム" + number + piecesOf(row)};
  if (faults == nullptr) return t;
  // No piece uses the index 7, so this placeholder is extra whatever the row already holds.
  if (row == faults->placeholder) t.en += " {7}";
  if (row == faults->markup) t.ja += "<i>";
  // A backslash and the letter t, two characters in the cell, not a tab.
  if (row == faults->escape) t.ja += "\\t";
  if (row == faults->edgeSpace) t.en = " " + t.en;
  if (row == faults->missing) t.ja.clear();
  if (row == faults->sameAsSource) t.en = t.zh;
  // The pieces are kept at the end, so only the length is at fault and no placeholder or tag goes
  // missing.
  if (row == faults->tooLong) t.en = "Item " + number + std::string(60, 'x') + piecesOf(row);
  return t;
}

const std::string kMap = "策划脚本/clientConfig/language.xml";

// The word "oops" goes into the same cell as the limit of 60, which still has to apply for the
// text that is too long to be reported.
std::string mapping(bool withUnknownWord) {
  return testing::mappingXml({{"界面", "key", "中文", "ui_zh", "source"},
                              {"界面", "key", "English", "ui_en", withUnknownWord ? "max=60;oops" : "max=60"},
                              {"界面", "key", "日本語", "ui_ja"}});
}

std::string xmlWorkbook(const Faults* faults) {
  std::vector<std::vector<XmlCell>> data;
  for (std::size_t row = 0; row < kRows; ++row) {
    const Texts t = textsOf(row, faults);
    data.push_back({{t.key}, {t.zh}, {t.en}, {t.ja}});
  }
  return testing::workbookXml({testing::dataSheet("界面", {"key", "中文", "English", "日本語"}, data)});
}

// Writes the sheet's XML by hand: three heading rows first, then the data from row 4, to match the
// cell addresses in expectedFindings.
std::string xlsxWorkbook(const Faults* faults) {
  std::string rows;
  const auto row = [&rows](std::size_t number, const std::vector<std::string>& cells) {
    rows += "<row r=\"" + std::to_string(number) + "\">";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // One letter per column, so this holds for at most 26 columns.
      const std::string ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(number);
      // Without xml:space="preserve" a reader may drop the leading space that the edge space fault
      // relies on.
      rows += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + testing::xmlEscape(cells[c]) +
              "</t></is></c>";
    }
    rows += "</row>";
  };
  row(1, {"说明"});
  row(2, {"key", "中文", "English", "日本語"});
  row(3, {"string"});
  for (std::size_t r = 0; r < kRows; ++r) {
    const Texts t = textsOf(r, faults);
    row(r + 4, {t.key, t.zh, t.en, t.ja});
  }
  return testkit::zipArchive(testkit::xlsxItems({testkit::XlsxSheet{"界面", rows}}));
}

std::string summary(MessageLanguage language, int errors, int warnings) {
  if (language == MessageLanguage::Chinese) {
    return std::to_string(errors) + " 个错误，" + std::to_string(warnings) + " 个警告\n";
  }
  const auto counted = [](int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  };
  return counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

// Only the Japanese count varies, because the missing text is the one fault that empties a cell,
// and it does so in that column.
std::string coverageLine(std::size_t japanese) {
  const std::string all = std::to_string(kRows);
  return "界面: ui_zh, ui_en, ui_ja: 中文 " + all + "/" + all + ", English " + all + "/" + all + ", 日本語 " +
         std::to_string(japanese) + "/" + all + "\n";
}

// What the check says of the faulty project, in `language`, for the data workbook `file`.
std::string expectedFindings(MessageLanguage language, const std::string& file, const Faults& f) {
  struct Line {
    std::size_t row;
    std::string text;
  };
  std::vector<Line> lines;
  // Columns are B for Chinese, C for English and D for Japanese. Data row 0 in column C of ui.xml
  // ends in "ui.xml:界面!C4".
  const auto at = [&](std::size_t row, char column) {
    return file + ":界面!" + std::string(1, column) + std::to_string(row + 4);
  };
  const auto add = [&](std::size_t row, char column, const char* severity, const std::string& message) {
    lines.push_back({row, at(row, column) + ": " + severity + ": " + message + "\n"});
  };
  const auto reference = [&](std::size_t row) {
    ReferenceCell cell{"中文", "B"};
    cell.cell.append(std::to_string(row + 4));
    return cell;
  };
  add(f.placeholder, 'C', "error",
      placeholderMismatchMessage(language, reference(f.placeholder), {{"English", "", TokenFault::Extra, "{7}", ""}}));
  add(f.markup, 'D', "error",
      markupMismatchMessage(language, reference(f.markup), {{"日本語", "", TokenFault::Extra, "<i>", ""}}));
  // The row's own pieces may already hold one \t, as in row 12 or 15, so the expected counts are 1
  // against 0 or 2 against 1.
  const std::uint32_t tabs = static_cast<std::uint32_t>(countOf(textsOf(f.escape, nullptr).zh, "\\t"));
  add(f.escape, 'D', "warning",
      escapeMismatchMessage(language, reference(f.escape), {{"日本語", "", "\\t", tabs + 1, tabs}}));
  add(f.edgeSpace, 'C', "warning",
      edgeSpaceMismatchMessage(language, reference(f.edgeSpace), {{"English", "", false, true}}));
  add(f.missing, 'D', "warning", translationMissingMessage(language, reference(f.missing), {{"日本語", ""}}));
  add(f.sameAsSource, 'C', "warning", sameAsSourceMessage(language, reference(f.sameAsSource), {{"English", ""}}));
  // "Item " is 5 wide, then come the digits of the row number, the 60 added letters and the
  // pieces. Row 5 would give 5 + 1 + 60 + 3 = 69, over the limit of 60.
  const std::int64_t width =
      static_cast<std::int64_t>(5 + std::to_string(f.tooLong).size() + 60) + piecesWidth(f.tooLong);
  add(f.tooLong, 'C', "error", textTooLongMessage(language, {{"English", "", width, 60}}));
  // The lines were added by kind of fault, but the output is expected in sheet order. Each row
  // occurs once, so the row alone settles the order.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.row < b.row; });
  // The unknown word sits in the second mapping row, hence row 5, and its warning comes before
  // those of the data workbook.
  std::string out = kMap + ":language!F5: warning: " + declarationUnknownMessage(language, {"oops"}) + "\n";
  for (const Line& line : lines) out += line.text;
  // The errors are placeholder, markup and length; the warnings are escape, edge space, missing,
  // same as source and the unknown word.
  return out + coverageLine(kRows - 1) + summary(language, 3, 5);
}

struct Format {
  const char* name;
  std::string file;
  std::string (*workbook)(const Faults*);
};

const std::vector<Format>& formats() {
  static const std::vector<Format> all = {{"XML Spreadsheet 2003", "策划脚本/ui.xml", xmlWorkbook},
                                          {".xlsx", "策划脚本/ui.xlsx", xlsxWorkbook}};
  return all;
}

// `faulty` switches the mapping's unknown word and the workbook's faults together, so a run has
// either all eight findings or none.
testing::ToolRun checkIn(const Format& format, bool faulty, const std::vector<std::string>& args) {
  const Faults faults = randomFaults();
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  dir.write(kMap, mapping(faulty));
  // The list names workbooks relative to 策划脚本/, so that prefix is cut off, leaving "ui.xml:界面" or
  // "ui.xlsx:界面".
  dir.write("工具库文件/LuaConfig.txt", format.file.substr(std::string("策划脚本/").size()) + ":界面\n");
  dir.write(format.file, format.workbook(faulty ? &faults : nullptr));
  return testing::runTool(LANGEXPORT_EXE, dir.root(), args);
}

TEST(TranslationEndToEnd, TextsThatAgreeGiveNoFinding) {
  for (const Format& format : formats()) {
    for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Chinese}) {
      const bool english = language == MessageLanguage::English;
      const testing::ToolRun run = checkIn(format, false, {"check", "--lang", english ? "en" : "zh"});
      EXPECT_EQ(run.out, coverageLine(kRows) + summary(language, 0, 0)) << format.name;
      EXPECT_EQ(run.exitStatus, 0) << format.name;
    }
  }
}

TEST(TranslationEndToEnd, OneFaultOfEachKindGivesExactlyThoseFindings) {
  const Faults faults = randomFaults();
  for (const Format& format : formats()) {
    for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Chinese}) {
      const bool english = language == MessageLanguage::English;
      const testing::ToolRun run = checkIn(format, true, {"check", "--lang", english ? "en" : "zh"});
      EXPECT_EQ(run.out, expectedFindings(language, format.file, faults)) << format.name;
      // The faulty project has errors as well as warnings, so this does not show what status
      // warnings alone would give.
      EXPECT_EQ(run.exitStatus, 1) << format.name;
    }
  }
}

// JSON Lines: the related cells of a finding, the coverage object without a severity, and the
// counts, which leave the coverage out.
TEST(TranslationEndToEnd, JsonNamesRelatedCellsAndCoverage) {
  const Faults faults = randomFaults();
  const Format& format = formats().front();
  const testing::ToolRun run = checkIn(format, true, {"check", "--json", "--lang", "en"});
  const std::string row = std::to_string(faults.placeholder + 4);
  EXPECT_NE(run.out.find("\"code\":\"placeholder-mismatch\""), std::string::npos) << run.out;
  // The English cell in column C is the finding's own, and the Chinese cell in column B of the
  // same row is the related one.
  EXPECT_NE(run.out.find("\"cell\":\"C" + row + "\",\"related\":[{\"file\":\"策划脚本/ui.xml\",\"sheet\":\"界面\",\"cell\":\"B" +
                         row + "\"}]}\n"),
            std::string::npos)
      << run.out;
  // The counts are written out here, so a change to kRows has to be made in this text too.
  // Japanese has 1999 because one cell was emptied.
  EXPECT_NE(run.out.find("{\"coverage\":{\"file\":\"策划脚本/ui.xml\",\"sheet\":\"界面\",\"tables\":[\"ui_zh\",\"ui_en\",\"ui_ja\"],"
                         "\"languages\":[{\"language\":\"中文\",\"withText\":2000,\"keys\":2000},"
                         "{\"language\":\"English\",\"withText\":2000,\"keys\":2000},"
                         "{\"language\":\"日本語\",\"withText\":1999,\"keys\":2000}]}}\n{\"errors\":3,\"warnings\":5}\n"),
            std::string::npos)
      << run.out;
  // Eight findings, the coverage object and the counts, one line each.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 10);
}

}  // namespace
}  // namespace langexport
