// decodeXlsx on real .xlsx workbooks (the shared corpus): each excel pair reads alike from
// its .xlsx and its XML Spreadsheet 2003 file, but for the differences listed with their
// causes; every quirk and producer file decodes, and a few cells of each read right.
#include "xlsx/decode_xlsx.h"

#include "project/decode_by_content.h"
#include "tests/decode_test_util.h"
#include "tests/support/project_dir.h"
#include "tests/support/shared_corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "workbook/decode_workbook.h"
#include "workbook/row_columns.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xlsx";

struct Decoded {
  std::string bytes;
  Workbook book;
  std::string error;  // empty on success
};

Decoded decodeFile(const fs::path& path) {
  Decoded d;
  d.bytes = testing::readFile(path);
  const DecodeFailure failure = decodeByContent(d.bytes, d.book);
  d.error = testing::errorText(d.bytes, failure);
  return d;
}

// Every non-empty cell text, by "sheet!R<row>C<column>".
std::map<std::string, std::string> cellTexts(const Workbook& book) {
  std::map<std::string, std::string> texts;
  for (const Sheet& sheet : book.sheets) {
    for (const Row& row : sheet.rows) {
      for (RowColumns walk(row); walk.next();) {
        if (walk.cell().value.empty()) continue;
        texts[std::string(sheet.name) + "!R" + std::to_string(row.number) + "C" + std::to_string(walk.column() + 1)] =
            std::string(walk.cell().value);
      }
    }
  }
  return texts;
}

std::vector<std::string> sheetNames(const Workbook& book) {
  std::vector<std::string> names;
  for (const Sheet& s : book.sheets) names.emplace_back(s.name);
  return names;
}

// The cells where the two readings differ: "place: xlsx <text> | xml <text>".
std::vector<std::string> differences(const Workbook& xlsx, const Workbook& xml) {
  const auto a = cellTexts(xlsx);
  const auto b = cellTexts(xml);
  std::set<std::string> places;
  for (const auto& [k, v] : a) places.insert(k);
  for (const auto& [k, v] : b) places.insert(k);
  std::vector<std::string> out;
  for (const std::string& place : places) {
    const auto i = a.find(place);
    const auto j = b.find(place);
    const std::string x = i == a.end() ? "(none)" : i->second;
    const std::string y = j == b.end() ? "(none)" : j->second;
    if (x != y) out.push_back(place + ": xlsx " + x + " | xml " + y);
  }
  return out;
}

// Where the stress test's .xlsx stops: the worksheet Text holds CHAR(7).
const std::string kStressFailure = "xl/worksheets/sheet10.xml line 2: invalid character U+0007 (written _x0007_)";

class XlsxCorpus : public ::testing::Test {
 protected:
  void SetUp() override { LANGEXPORT_NEED_SHARED(fs::is_directory(kCorpus), kCorpus.string()); }
};

// The places where a pair's two files differ by design, with the cause:
const std::map<std::string, std::set<std::string>> kPairDifferences = {
    // Volatile formulas: NOW(), TODAY(), INFO("release"), RAND(), RANDBETWEEN() were computed
    // again when Excel saved the XML file, so their cached results differ.
    {"formula_stress_test.xlsx",
     {"Date!R6C2", "Date!R7C2", "Information!R3C2", "Math!R46C2", "Math!R47C2"}},
    // Comment() is a macro function: the Excel that saved the XML file lacked it (#NAME?), the
    // .xlsx keeps the text it gave (and an empty text where the XML file has #NAME?).
    {"comments_stress_test.xlsx", {"Sheet3!R1C2", "Sheet3!R2C2", "Sheet3!R3C2"}},
};

TEST_F(XlsxCorpus, ExcelPairsReadAlike) {
  int pairs = 0;
  for (const auto& item : fs::directory_iterator(kCorpus / "excel-pairs")) {
    const fs::path path = item.path();
    if (path.extension() != ".xlsx") continue;
    fs::path twin = path;
    twin += ".xml";
    if (!fs::exists(twin)) twin = fs::path(path).replace_extension(".xml");
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    ++pairs;
    const Decoded xlsx = decodeFile(path);
    const Decoded xml = decodeFile(twin);
    const std::vector<std::string> xlsxNames = sheetNames(xlsx.book);
    std::set<std::string> places;
    for (const std::string& d : differences(xlsx.book, xml.book)) places.insert(d.substr(0, d.find(':')));
    if (name == "formula_stress_test.xlsx") {
      // The XML file holds CHAR(7) as "&#7;", which XML does not allow, and the .xlsx as
      // "_x0007_": both stop at the worksheet Text, with the worksheets before it read.
      EXPECT_EQ(xml.error, "XML syntax error on line 3257: invalid character reference &#7;");
      EXPECT_EQ(xlsx.error, kStressFailure);
    } else {
      EXPECT_EQ(xlsx.error, "");
      EXPECT_EQ(xml.error, "");
    }
    EXPECT_EQ(xlsxNames, sheetNames(xml.book));
    const auto expected = kPairDifferences.find(name);
    EXPECT_EQ(places, expected == kPairDifferences.end() ? std::set<std::string>{} : expected->second);
  }
  EXPECT_EQ(pairs, 18);
}

// Two files that should read alike cell for cell.
void expectSameCells(const fs::path& a, const fs::path& b) {
  SCOPED_TRACE(a.filename().string() + " / " + b.filename().string());
  const Decoded x = decodeFile(a);
  const Decoded y = decodeFile(b);
  EXPECT_EQ(x.error, "");
  EXPECT_EQ(y.error, "");
  EXPECT_EQ(sheetNames(x.book), sheetNames(y.book));
  EXPECT_EQ(differences(x.book, y.book), std::vector<std::string>{});
}

TEST_F(XlsxCorpus, ProducersReadAsTheirXmlTwins) {
  const fs::path producers = kCorpus / "producers";
  // UTF-8 names, whatever the system's code page.
  const fs::path example = testing::utf8Path(std::string(LANGEXPORT_SOURCE_DIR) + "/examples/project/策划脚本");
  // A producer's XML Spreadsheet 2003 file "<producer>-<name>.xml" holds what each of its .xlsx
  // files "<producer>-<other name>.xlsx" holds.
  int twins = 0;
  for (const auto& xml : fs::directory_iterator(producers)) {
    const std::string name = xml.path().filename().string();
    if (xml.path().extension() != ".xml") continue;
    const std::string producer = name.substr(0, name.find('-') + 1);
    for (const auto& xlsx : fs::directory_iterator(producers)) {
      const std::string other = xlsx.path().filename().string();
      if (xlsx.path().extension() != ".xlsx" || !other.starts_with(producer)) continue;
      ++twins;
      expectSameCells(xlsx.path(), xml.path());
    }
  }
  EXPECT_EQ(twins, 2);
  expectSameCells(producers / "libreoffice-items.xlsx", example / testing::utf8Path("道具表.xml"));
  expectSameCells(producers / "libreoffice-skills.xlsx", example / testing::utf8Path("技能表.xml"));
  expectSameCells(producers / "libreoffice-ui.xlsx", example / testing::utf8Path("界面/界面文本.xml"));
  expectSameCells(producers / "libreoffice-language.xlsx", example / "clientConfig" / "language.xml");
  // Cells without references read as where Excel put them when it saved the file again
  // ("<name>_fixed_by_excel.xlsx" beside "<name>.xlsx").
  const std::string suffix = "_fixed_by_excel.xlsx";
  int fixed = 0;
  for (const auto& item : fs::directory_iterator(kCorpus / "quirks")) {
    const std::string name = item.path().filename().string();
    if (!name.ends_with(suffix)) continue;
    ++fixed;
    expectSameCells(kCorpus / "quirks" / (name.substr(0, name.size() - suffix.size()) + ".xlsx"), item.path());
  }
  EXPECT_EQ(fixed, 1);
}

TEST_F(XlsxCorpus, EveryFileDecodes) {
  for (const char* folder : {"quirks", "producers", "excel-pairs"}) {
    for (const auto& item : fs::directory_iterator(kCorpus / folder)) {
      const fs::path path = item.path();
      if (path.extension() != ".xlsx" && path.extension() != ".xlsm") continue;
      SCOPED_TRACE(path.filename().string());
      // Its worksheet Text holds CHAR(7), which XML forbids (see ExcelPairsReadAlike).
      EXPECT_EQ(decodeFile(path).error, path.filename() == "formula_stress_test.xlsx" ? kStressFailure : "");
    }
  }
}

TEST_F(XlsxCorpus, DroppingEmptyRowsAndCellsKeepsEveryPosition) {
  std::size_t files = 0;
  for (const char* folder : {"quirks", "producers", "excel-pairs"}) {
    for (const auto& item : fs::directory_iterator(kCorpus / folder)) {
      const fs::path path = item.path();
      if (path.extension() != ".xlsx" && path.extension() != ".xlsm") continue;
      SCOPED_TRACE(path.filename().string());
      ++files;
      const std::string bytes = testing::readFile(path);
      testing::expectDroppingKeepsPositions(bytes, [](std::string_view b, Workbook& out, const DecodeOptions& options) {
        return decodeByContent(b, out, {}, options);
      });
    }
  }
  EXPECT_GT(files, 10u);
}

std::string pictureOf(const char* quirk) { return testing::picture(decodeFile(kCorpus / "quirks" / quirk).book); }

TEST_F(XlsxCorpus, Quirks) {
  EXPECT_EQ(pictureOf("rph.xlsx"), "Sheet1{[課きく　毛こ@1]}");
  EXPECT_EQ(pictureOf("empty_shared_string.xlsx"), "Sheet1{[abc@1][~@1]}");
  EXPECT_EQ(pictureOf("non_monotonic_si.xlsx"),
            "Sheet1{[1@1|2@2|3@3][2@1|4@2|6@3][3@1|6@2|9@3][4@1|8@2|12@3][5@1|10@2|15@3][6@1|12@2|18@3]}");
  EXPECT_EQ(pictureOf("nonstandard-xml-ns-prefix.xlsx"), "Sheet1{[a@1|b@2][1@1|3@2][2@1|4@2]}");
  EXPECT_EQ(pictureOf("table_with_absolute_paths.xlsx"),
            "table{[Item@1|Name@2][100@1|North@2][200@1|South@2][101@1|West@2][290@1|East@2]}");
  EXPECT_EQ(pictureOf("date.xlsx"),
            "Sheet1{[2021-01-01T00:00:00.000@1|15@2][2021-01-02T00:00:00.000@1|16@2][1900-01-10T15:10:10.000@1|17@2]}");
  EXPECT_EQ(pictureOf("date_1904.xlsx"),
            "Sheet1{[2021-01-01T00:00:00.000@1|15@2][2021-01-02T00:00:00.000@1|16@2][1904-01-11T15:10:10.000@1|17@2]}");
  EXPECT_EQ(pictureOf("errors.xlsx"),
            "Feuil1{[#DIV/0!@1][#NAME?@1][#VALUE!@1][#NULL!@1][#REF!@1][#NUM!@1][#N/A@1][]};Feuil2{};Feuil3{}");
  EXPECT_EQ(pictureOf("inlineStr_cdata.xlsx"), "Sheet1{[Hello CDATA@1|World@2][12345@1|NormalText@2]}");
  EXPECT_EQ(pictureOf("vba.xlsm"), "Sheet1{};Sheet2{};Sheet3{}");
  EXPECT_EQ(pictureOf("empty_sheet.xlsx"), "Sheet1{}");
  EXPECT_TRUE(pictureOf("strict_iso_paths.xlsx").starts_with("ml_out{[Item@1|Thickness@2|"));
  EXPECT_NE(pictureOf("has_x000D_.xlsx").find("ABC\r"), std::string::npos);
}

}  // namespace
}  // namespace langexport
