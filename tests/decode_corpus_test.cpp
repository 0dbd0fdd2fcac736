// decodeWorkbook on real workbooks saved by spreadsheet programs (the shared corpus):
// every file decodes or fails as expected, and a few cells of each read right.
#include "workbook/decode_workbook.h"

#include "tests/decode_test_util.h"
#include "tests/support/shared_corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "workbook/next_column.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;

// Built during static initialisation from a macro that must be defined when this file is compiled.
// Building the path reads nothing from disk; the fixture's SetUp is where the directory is first
// looked for.
const fs::path kCorpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "spreadsheetml";

using testing::readFile;

// A decoded corpus file; keeps the bytes alive beside the views into them.
struct Decoded {
  // A Decoded may be moved but not copied and then outlive its source: moving hands the heap
  // buffer over, so the views in book still point at live text, while the views in a copy would go
  // on pointing into the source's bytes.
  std::string bytes;
  Workbook book;
  std::string error;  // empty on success
  // Kept beside its text because the failure holds the worksheet name and row number, which the
  // text lacks and which remain when the worksheet itself was dropped.
  DecodeFailure failure;
};

// Decodes from d.bytes rather than from a local string, so that the text viewed by d.book is owned
// by the object returned. The error text is worked out from those same bytes together with the
// failure. A decoding error is recorded in the result, not reported here, so the tests choose what
// to expect.
Decoded decodeFile(const std::string& relative) {
  Decoded d;
  d.bytes = readFile(kCorpus / relative);
  d.failure = decodeWorkbook(d.bytes, d.book);
  d.error = testing::errorText(d.bytes, d.failure);
  return d;
}

// Copies the names into strings, so the result does not depend on the workbook's bytes. The order
// is that of book.sheets, so comparing the result with a list checks order and number as well as
// spelling.
std::vector<std::string> sheetNames(const Workbook& book) {
  std::vector<std::string> names;
  for (const Sheet& s : book.sheets) names.emplace_back(s.name);
  return names;
}

// Returns the first worksheet of that name as a reference into `book`, so the reference is good
// only until the workbook is destroyed or assigned over. A missing name fails the test but still
// returns something usable, which spares the callers a null check.
const Sheet& sheetNamed(const Workbook& book, std::string_view name) {
  for (const Sheet& s : book.sheets)
    if (s.name == name) return s;
  // ADD_FAILURE is not fatal: the test is marked failed and carries on with the empty sheet below.
  ADD_FAILURE() << "no worksheet " << name;
  // Static, because a reference to it is returned and has to stay valid after the function ends.
  static const Sheet kNone;
  return kNone;
}

// The cell at row position `row` and ordinal `ordinal` of a worksheet.
Cell cellAt(const Workbook& book, std::string_view sheet, std::size_t row, std::size_t ordinal) {
  const Sheet& s = sheetNamed(book, sheet);
  // Both arguments count decoded entries from 0 and are not worksheet coordinates: a row or cell
  // that follows a gap still takes the next position. The row is tested first, since s.rows[row]
  // may be evaluated only once it is known to exist. For a missing worksheet this adds a second
  // failure to the one from sheetNamed.
  if (row >= s.rows.size() || ordinal >= s.rows[row].cells().size()) {
    ADD_FAILURE() << sheet << " has no cell " << row << "/" << ordinal;
    // An empty cell lets the caller's comparison run and fail in the ordinary way instead of
    // reading out of bounds.
    return {};
  }
  return s.rows[row].cells()[ordinal];
}

// Counts decoded cell entries over all worksheets. A merged cell is one entry however many columns
// it covers, and an entry counts whether or not it has text.
std::size_t cellCount(const Workbook& book) {
  std::size_t n = 0;
  for (const Sheet& s : book.sheets)
    for (const Row& r : s.rows) n += r.cells().size();
  return n;
}

// Searches for a run of bytes inside the values, not for a whole value. The tests use it both
// ways: to find text somewhere in a large file, and to show that text from a comment did not end
// up in a cell. An empty `text` would match as soon as there is one cell.
bool anyCellContains(const Workbook& book, std::string_view text) {
  for (const Sheet& s : book.sheets)
    for (const Row& r : s.rows)
      for (const Cell& c : r.cells())
        if (c.value.find(text) != std::string_view::npos) return true;
  return false;
}

class Corpus : public ::testing::Test {
 protected:
  // Runs before each test of the fixture. The two tests that walk the directory need it most,
  // because recursive_directory_iterator throws when its starting directory does not exist.
  void SetUp() override {
    LANGEXPORT_NEED_SHARED(fs::is_directory(kCorpus), kCorpus);
  }
};

// Every file in the corpus, with the outcome it must have: the failure text (empty
// for success) and the number of worksheets decoded.
TEST_F(Corpus, EveryFileHasItsExpectedOutcome) {
  struct Outcome {
    std::string error;
    std::size_t sheets;
  };
  // Keyed by the path below kCorpus with forward slashes, the form that the loop builds for each
  // file found.
  const std::map<std::string, Outcome> expected = {
      {"phpspreadsheet/CorruptedXmlFile.xml", {"XML syntax error on line 8: attribute DATA has no value", 0}},
      {"phpspreadsheet/Excel2003XMLTest.xml", {"", 2}},
      {"phpspreadsheet/excel2003.iso8859-1.xml",
       {"XML syntax error on line 1: unsupported encoding \"iso-8859-1\"", 0}},
      {"phpspreadsheet/excel2003.short.bad.xml", {"", 1}},
      {"phpspreadsheet/excel2003.xml", {"", 2}},
      {"phpspreadsheet/issue.2157.small.xml", {"XML syntax error on line 59: undefined entity &Tau;", 0}},
      {"phpspreadsheet/splits.xml", {"", 6}},
      // A cell Index past a worksheet's last column.
      {"phpspreadsheet/x5j6.b.dontuse",
       {"XML syntax error on line 8: column 999999999 is past a worksheet's last column (16384, XFD)", 0}},
      {"roo-xls/emptysheets.xml", {"", 3}},
      {"roo-xls/excel2003.xml", {"", 87}},
      {"roo-xls/excel2003_namespace.xml", {"", 1}},
      {"roo-xls/numbers1.xml", {"", 5}},
      {"roo-xls/paragraph.xml", {"", 3}},
      {"sheetjs-test_files/2011__apachepoi_12561-1.xls.xml", {"", 1}},
      {"sheetjs-test_files/2011__apachepoi_50779_1.xls.xml", {"", 1}},
      {"sheetjs-test_files/BlankSheetTypes.xml", {"", 1}},
      {"sheetjs-test_files/artifacts__wps__write.xml", {"", 1}},
      {"sheetjs-test_files/comments_stress_test.xls.xml", {"", 5}},
      {"sheetjs-test_files/crlf__crlf.xml", {"", 1}},
      {"sheetjs-test_files/defined_names_unicode.xml", {"", 5}},
      {"sheetjs-test_files/formula_stress_test.xls.xml",
       {"XML syntax error on line 3375: invalid character reference &#7;", 9}},
      {"sheetjs-test_files/interview.xlsx.xml", {"", 2}},
      {"sheetjs-test_files/merge_cells.xls.xml", {"", 1}},
      {"sheetjs-test_files/phonetic_text.xml", {"", 1}},
      {"sheetjs-test_files/rich_text_stress.xls.xml", {"", 1}},
      {"sheetjs-test_files/sheet_visibility.xml", {"", 3}},
      {"sheetjs-test_files/smart_tags_2007.xml", {"", 3}},
      {"sheetjs-test_files/sushi.xml", {"", 1}},
      {"sheetjs-test_files/text_and_numbers.xml", {"", 3}},
  };
  // Files found without an entry are reported inside the loop. This count catches the reverse, an
  // entry whose file is gone: each path is visited once, so it equals the table's size only if
  // every entry was met.
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    // The recursive walk yields the directories themselves too.
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == "README.md" || name == "LICENSE") continue;
    // generic_string gives forward slashes on every platform. With native separators no lookup
    // would succeed on Windows.
    const std::string relative = fs::relative(entry.path(), kCorpus).generic_string();
    const auto it = expected.find(relative);
    if (it == expected.end()) {
      ADD_FAILURE() << "corpus file without an expected outcome: " << relative;
      continue;
    }
    ++seen;
    const Decoded d = decodeFile(relative);
    EXPECT_EQ(d.error, it->second.error) << relative;
    EXPECT_EQ(d.book.sheets.size(), it->second.sheets) << relative;
  }
  EXPECT_EQ(seen, expected.size());
}

// Every corpus file read with empty rows and cells dropped and kept: the same positions.
TEST_F(Corpus, DroppingEmptyRowsAndCellsKeepsEveryPosition) {
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "README.md" || name == "LICENSE") continue;
    // Adds the file's name to any failure raised inside the shared helper, which is handed only
    // bytes and a decoding function.
    SCOPED_TRACE(name);
    ++files;
    const std::string bytes = readFile(entry.path());
    // The helper picks the options and calls back to decode. The empty filter in the call keeps
    // all worksheets, so the comparison covers the whole file.
    testing::expectDroppingKeepsPositions(bytes, [](std::string_view b, Workbook& out, const DecodeOptions& options) {
      return decodeWorkbook(b, out, {}, options);
    });
  }
  // Without this the test would pass on a directory with nothing to read. The table above lists 29
  // files, so the bound leaves room for a few to be removed.
  EXPECT_GT(files, 20u);
}

TEST_F(Corpus, PhpSpreadsheet) {
  Decoded d = decodeFile("phpspreadsheet/Excel2003XMLTest.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Sample Data", "Report Data"}));
  EXPECT_EQ(cellCount(d.book), 37389u);
  EXPECT_EQ(cellAt(d.book, "Sample Data", 0, 0).value, "Test String 1");
  EXPECT_TRUE(anyCellContains(d.book, "Мойва сушеная"));
  EXPECT_FALSE(anyCellContains(d.book, "Test for a simple colour-formatted string")) << "comment text leaked";
  // Direct text and runs mixed: all of it is the cell's text, the layout white space included.
  bool found = false;
  // The cell is looked for by how its text begins, because its position is not what is being
  // tested. If nothing matched, the loop would check nothing, hence the check of `found` after it.
  for (const Row& row : sheetNamed(d.book, "Sample Data").rows) {
    for (const Cell& cell : row.cells()) {
      if (!cell.value.starts_with("I don't know if Gnumeric supports ")) continue;
      found = true;
      EXPECT_EQ(cell.value,
                "I don't know if Gnumeric supports \n                            Rich Text\n                        "
                " in the same way as \n                            Excel\n                        , And this row "
                "should be autofit height with text wrap");
      // MergeAcross counts the columns added to the cell's own, so 2 means three columns wide.
      EXPECT_EQ(cell.mergeAcross, 2);
    }
  }
  EXPECT_TRUE(found);

  d = decodeFile("phpspreadsheet/excel2003.short.bad.xml");
  // The row's own Index (8) is not read: it is row 0.
  EXPECT_EQ(cellAt(d.book, "Sample Data", 0, 0).value, "Test String 1");
  EXPECT_EQ(cellAt(d.book, "Sample Data", 0, 4).value, "1960-12-19T00:00:00.000");

  d = decodeFile("phpspreadsheet/excel2003.xml");
  EXPECT_EQ(cellAt(d.book, "Sample Data", 0, 3).value, "A");
  // The fourth cell entry carries Index 5: index is the column number written in the file, counted
  // from 1, and it runs ahead of the entry's position once columns have been skipped.
  EXPECT_EQ(cellAt(d.book, "Sample Data", 0, 3).index, 5);
  EXPECT_EQ(cellAt(d.book, "Report Data", 1, 5).value, "Adjusted Date");
  EXPECT_EQ(cellAt(d.book, "Report Data", 1, 5).index, 7);

  d = decodeFile("phpspreadsheet/splits.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Freeze", "SplitVertical", "SplitHorizontal", "SplitBoth",
                                                           "NoFreezeNorSplit", "FrozenSplit"}));
  EXPECT_EQ(cellAt(d.book, "Freeze", 0, 1).value, "1");
  EXPECT_EQ(cellAt(d.book, "Freeze", 0, 1).index, 12);
  EXPECT_EQ(sheetNamed(d.book, "SplitHorizontal").rows.at(0).cells().size(), 0u) << "self-closing row keeps its place";
  EXPECT_EQ(cellAt(d.book, "SplitHorizontal", 1, 0).value, "20");

  // Its second row (Index 3) holds a cell in column 999999999, past a worksheet's last: the
  // decoding stops there (its third row, Index 999999999, would be past the last row too).
  d = decodeFile("phpspreadsheet/x5j6.b.dontuse");
  EXPECT_TRUE(d.book.sheets.empty());
  // The worksheet was dropped with the failure, so its name can be had only from the failure
  // itself.
  EXPECT_EQ(d.failure.sheetName, "Sheet1");
  EXPECT_EQ(d.failure.rowNumber, 3);

  d = decodeFile("phpspreadsheet/issue.2157.small.xml");
  EXPECT_TRUE(d.book.sheets.empty()) << "the failure is inside the first worksheet";
}

TEST_F(Corpus, RooXls) {
  Decoded d = decodeFile("roo-xls/excel2003.xml");
  EXPECT_EQ(d.book.sheets.front().name, "#BST");
  EXPECT_EQ(cellCount(d.book), 10252u);
  EXPECT_EQ(cellAt(d.book, "#BST", 1, 2).value, "Saving will update all sheets");
  EXPECT_EQ(cellAt(d.book, "#BST", 1, 2).index, 5);
  EXPECT_EQ(cellAt(d.book, "User.login#convio", 2, 1).value, "Password0");

  d = decodeFile("roo-xls/excel2003_namespace.xml");  // BOM, CRLF, s: prefixes
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"YDNA DYS Values"}));
  EXPECT_EQ(cellAt(d.book, "YDNA DYS Values", 0, 0).value, "DYS393");
  EXPECT_EQ(cellAt(d.book, "YDNA DYS Values", 1, 29).value, "10");
  EXPECT_EQ(cellCount(d.book), 60u);

  d = decodeFile("roo-xls/numbers1.xml");
  EXPECT_EQ(sheetNames(d.book),
            (std::vector<std::string>{"Tabelle1", "Name of Sheet 2", "Sheet3", "Sheet4", "Sheet5"}));
  EXPECT_EQ(cellAt(d.book, "Sheet3", 0, 0).value, "ganz weit rechts geht\u2019s weiter");
  EXPECT_EQ(cellAt(d.book, "Sheet3", 0, 1).value, "i am AA");
  // Columns A to Z are 1 to 26, so AA is 27. The entry is still the second in its row, as the
  // columns between are not filled in.
  EXPECT_EQ(cellAt(d.book, "Sheet3", 0, 1).index, 27);

  d = decodeFile("roo-xls/paragraph.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 0, 1).value, "This is a test\n\u00B6\nof a multiline\n\nCell");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 0).value, "first p\n\nsecond p\n\nlast p");

  d = decodeFile("roo-xls/emptysheets.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Tabelle1", "Tabelle2", "Tabelle3"}));
  // Worksheets without cells stay in the list, so the names above are found although there is
  // nothing to count.
  EXPECT_EQ(cellCount(d.book), 0u);
}

TEST_F(Corpus, SheetJs) {
  Decoded d = decodeFile("sheetjs-test_files/crlf__crlf.xml");
  // By the XML standard a CR LF typed in the file reads as a single line feed, while a carriage
  // return written as a reference is kept. The next value, which does hold \r\n, must not be
  // reduced to match this one.
  EXPECT_EQ(cellAt(d.book, "Sheet1", 0, 1).value, "abc\ndef");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 1).value, "abc\r\ndef");

  d = decodeFile("sheetjs-test_files/rich_text_stress.xls.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 1).value, "this text is bold, sure enough");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 13, 1).value, "lets try all combinations of BIU in cell");

  d = decodeFile("sheetjs-test_files/phonetic_text.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 0, 0).value, "漢字");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 0).value, "漢字withColor");

  d = decodeFile("sheetjs-test_files/comments_stress_test.xls.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Sheet2", "Sheet1", "Sheet3", "Sheet4", "Sheet7"}));
  EXPECT_EQ(cellAt(d.book, "Sheet3", 0, 1).value,
            "If I did this right,\n\nThis comment should be haiku:\n\nfive, seven, and five");
  EXPECT_EQ(cellAt(d.book, "Sheet7", 1, 0).index, 14);
  EXPECT_FALSE(anyCellContains(d.book, "really")) << "comment text leaked";

  // This file is refused part way through, yet the worksheets completed before that point are read
  // here like those of any other file.
  d = decodeFile("sheetjs-test_files/formula_stress_test.xls.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Database", "Date", "Engineering", "Finance", "Information",
                                                           "Logical", "Lookup", "Math", "Statistical"}));
  EXPECT_EQ(cellAt(d.book, "Database", 1, 1).value, "11.666666666666666");
  EXPECT_EQ(cellAt(d.book, "Database", 1, 2).index, 4);

  d = decodeFile("sheetjs-test_files/merge_cells.xls.xml");
  // The cells are copied, but their values still view d.bytes, so both have to be used before d is
  // assigned again.
  const Cell a = cellAt(d.book, "Merge", 0, 0);
  const Cell c = cellAt(d.book, "Merge", 0, 1);
  EXPECT_EQ(a.value, "A1:B2");
  EXPECT_EQ(a.mergeAcross, 1);
  EXPECT_EQ(c.value, "C1:C2");
  EXPECT_EQ(c.index, 0);
  // A cell without an Index has index 0, and its column follows from the cells before it. The
  // first cell covers columns 0 and 1, and the offset returned for it carries that extra column
  // into the next call, which gives column 2 (C) for the cell at position 1 instead of 1.
  const ColumnStep first = nextColumn(a, 0, 0);
  EXPECT_EQ(nextColumn(c, 1, first.offset).column, 2) << "the merged cell moves the next one on";

  d = decodeFile("sheetjs-test_files/2011__apachepoi_12561-1.xls.xml");
  EXPECT_EQ(cellAt(d.book, "作業リスト", 0, 0).value, "作業NO");
  EXPECT_EQ(cellAt(d.book, "作業リスト", 1, 6).value, "川本\r古城") << "a lone &#13; stays a carriage return";

  d = decodeFile("sheetjs-test_files/2011__apachepoi_50779_1.xls.xml");
  EXPECT_EQ(sheetNamed(d.book, "Sheet1").rows.size(), 81u);
  EXPECT_EQ(cellAt(d.book, "Sheet1", 0, 0).value,
            "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん0001");

  d = decodeFile("sheetjs-test_files/defined_names_unicode.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"NoContainsJapanese", "日本語のみ", "sheet日本語",
                                                           "日本語sheet", "sheet日本語sheet"}));

  d = decodeFile("sheetjs-test_files/artifacts__wps__write.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 2).value, "sheetjs");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 2).index, 4);

  d = decodeFile("sheetjs-test_files/interview.xlsx.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"interview", "tags"}));
  EXPECT_EQ(cellAt(d.book, "interview", 1, 2).value,
            "How would you characterize your experience as an interviewer/interviewee?");

  d = decodeFile("sheetjs-test_files/sheet_visibility.xml");
  EXPECT_EQ(sheetNames(d.book), (std::vector<std::string>{"Visible", "Hidden", "VeryHidden"}));
  EXPECT_EQ(cellAt(d.book, "VeryHidden", 1, 0).value, "86");

  d = decodeFile("sheetjs-test_files/smart_tags_2007.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 0).value, "MSFT");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 1).value, "hmm");

  d = decodeFile("sheetjs-test_files/sushi.xml");
  // U+1F363, written as its four UTF-8 bytes: a character beyond U+FFFF has to come through as one
  // sequence.
  EXPECT_EQ(cellAt(d.book, "Sheet1", 0, 0).value, "\xF0\x9F\x8D\xA3");

  d = decodeFile("sheetjs-test_files/text_and_numbers.xml");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 1, 1).value, "שלום");
  EXPECT_EQ(cellAt(d.book, "Sheet1", 2, 0).index, 2);

  d = decodeFile("sheetjs-test_files/BlankSheetTypes.xml");
  // A missing worksheet would also show zero rows, but sheetNamed would already have failed the
  // test.
  EXPECT_EQ(sheetNamed(d.book, "Sheet1").rows.size(), 0u);
}

// The filter keeps rows only where asked, on real files too.
TEST_F(Corpus, FilterOnManyWorksheets) {
  // Held in a variable for the whole test because the workbook's names and values are views into
  // it.
  const std::string bytes = readFile(kCorpus / "roo-xls/excel2003.xml");
  Workbook book;
  const SheetFilter onlyBst = [](std::string_view name) { return name == "#BST"; };
  // Fatal on failure: after a decoding that stopped early, the counts below would say nothing
  // about the filter.
  ASSERT_TRUE(decodeWorkbook(bytes, book, onlyBst).ok());
  // The filter decides about rows, not about worksheets: the 86 refused ones are still listed,
  // with no rows.
  EXPECT_EQ(book.sheets.size(), 87u);
  std::size_t withRows = 0;
  for (const Sheet& s : book.sheets) withRows += s.rows.empty() ? 0 : 1;
  EXPECT_EQ(withRows, 1u);
  EXPECT_EQ(cellAt(book, "#BST", 1, 2).value, "Saving will update all sheets");
}

}  // namespace
}  // namespace langexport
