/*
 * Checks how a sheet becomes the lines of a table, from cleaning a single text up to the bytes of
 * the written file. Rows are built from cells, findColumns takes the key and value positions from
 * the header, and exportRows adds lines to a table that exportedLines opens, closes and commits
 * before it reads the file back. The faster paths are held against slower ones: the block writer
 * against a plain byte loop, and rowTexts against rowTextsWalked. Random inputs come from fixed
 * seeds, so a failure shows up again on the next run.
 */
#include "export/sheet_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/row_texts.h"
#include "export/table_commit.h"
#include "platform/files.h"
#include "tests/support/project_dir.h"

namespace langexport {
namespace {

using Rows = std::vector<std::vector<Cell>>;

// An `index` counts from 1, and 0 leaves the cell right after the one before it: text("desc", 5)
// stands at position 4, whatever came earlier in the row.
Cell text(std::string_view value, std::int32_t index = 0) { return Cell{value, index, 0}; }

// A carriage return goes only together with the line feed right after it. In "a\r\r\nb" the first
// one is followed by another carriage return and stays, the second goes, which gives "a\rb".
TEST(CleanValue, RemovesLineBreaksOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"plain", "plain"},     {"a\nb", "ab"},       {"a\r\nb", "ab"},
      {"\r\ntext", "text"}, {"a\rb", "a\rb"},     {"a\r\r\nb", "a\rb"}, {"\n\n\n", ""},
      {"end\r", "end\r"}, {"一\n二\r\n三", "一二三"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(cleanValue(in), out) << in;
}

// The quick answer has to match cleaning the text and looking at the result. "\r\r\n" is the near
// miss: it looks like breaks only, but leaves one "\r".
TEST(CleanValue, TellsWhenNothingStays) {
  const std::vector<std::string> texts = {"", "\n", "\r\n", "\n\r\n\n", "\r", "\r\r\n", "\n\r", "a",
                                          "\na", "\r\na", "a\n", " ", "\n \n", "\xE4\xB8\x80"};
  for (const std::string& text : texts) EXPECT_EQ(cleansToNothing(text), cleanValue(text).empty()) << text;
}

// The rule as the header states it, kept apart from the code under test.
std::string removeLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The length test keeps the look ahead inside the text, so a carriage return that is the last
    // byte stays.
    if (text[k] == '\n' || (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) continue;
    out.push_back(text[k]);
  }
  return out;
}

// Cleans a copy of `text` held in an allocation of its exact size, so that a read past
// it is caught under the address sanitizer, into a buffer with guard bytes beyond the
// slack on both sides, which must stay untouched.
std::string cleanedWith(char* (*write)(char*, std::string_view), const std::string& text) {
  constexpr std::size_t kGuard = 32;
  std::unique_ptr<char[]> source(new char[text.size()]);
  std::copy(text.begin(), text.end(), source.get());
  // For a text of 3 bytes the writer gets bytes 32 to 34 plus the slack. What it leaves in the
  // slack is not looked at, only the 32 bytes before and the 32 after.
  std::string buffer(kGuard + text.size() + kLineSlack + kGuard, '#');
  char* start = buffer.data() + kGuard;
  char* end = write(start, std::string_view(source.get(), text.size()));
  EXPECT_EQ(buffer.substr(0, kGuard) + buffer.substr(kGuard + text.size() + kLineSlack), std::string(2 * kGuard, '#'))
      << ::testing::PrintToString(text);
  // The writer returns the end of what it wrote, so the cleaned text is exactly the bytes from
  // `start` to there.
  return std::string(start, end);
}

// Texts of 0 to 40 bytes, ASCII or UTF-8, with a break mark written over every position
// (across the 16-byte block edges, and cut short at the end); then dense breaks, and
// long texts drawn from a few bytes.
std::vector<std::string> textsWithBreaks() {
  std::vector<std::string> texts = {""};
  const std::vector<std::string_view> marks = {"\n", "\r", "\r\n", "\r\r\n", "\n\r", "\r\n\n", "\n\n\n\n\n\n"};
  // The second filler is 15 bytes long and taken byte by byte, so a size such as 4 cuts a
  // character in two. The expected result goes by bytes and does not depend on whole characters.
  for (std::string_view filler : {std::string_view("abcdefghijklmnopqrstuvwxyz"), std::string_view("一二三四五")}) {
    for (std::size_t size = 1; size <= 40; ++size) {
      std::string plain;
      for (std::size_t k = 0; k < size; ++k) plain.push_back(filler[k % filler.size()]);
      texts.push_back(plain);
      for (std::size_t at = 0; at < size; ++at) {
        for (std::string_view mark : marks) {
          std::string marked = plain;
          // Both lengths are clipped to what is left, so the text keeps its size. With size 5 and
          // `at` 4, "\r\n" writes only its carriage return, which then has to stay.
          marked.replace(at, std::min(mark.size(), size - at), mark.substr(0, size - at));
          texts.push_back(marked);
        }
      }
    }
  }
  for (std::size_t size = 1; size <= 70; ++size) {
    texts.push_back(std::string(size, '\n'));
    texts.push_back(std::string(size, '\r'));
    std::string pairs;
    while (pairs.size() < size) pairs += "\r\n";
    // An odd size cuts the last pair: 3 gives "\r\n\r", with a lone carriage return at the end.
    texts.push_back(pairs.substr(0, size));
    // The "x" moves the pairs on by one byte, so that a carriage return falls on byte 15 and its
    // line feed on byte 16, on either side of a block edge.
    texts.push_back(std::string("x").append(pairs, 0, size));
  }
  std::mt19937 random(20240611);
  const std::string_view bytes = "ab\n\r\xE4\xB8\x80 ,xyzw";
  for (int n = 0; n < 400; ++n) {
    std::string text(random() % 400, ' ');
    // Odd rounds draw from the first four bytes only, "ab\n\r", so about half of their text is
    // break bytes. Even rounds use all the bytes, in an order that need not be valid UTF-8.
    for (char& c : text) c = bytes[random() % (n % 2 == 0 ? bytes.size() : 4)];
    texts.push_back(text);
  }
  return texts;
}

TEST(CleanValue, BlockWriterAgreesWithTheRule) {
  for (const std::string& text : textsWithBreaks()) {
    const std::string expected = removeLineBreaks(text);
    ASSERT_EQ(cleanedWith(writeCleaned, text), expected) << ::testing::PrintToString(text);
    ASSERT_EQ(cleanedWith(writeCleanedBytes, text), expected) << ::testing::PrintToString(text);
    ASSERT_EQ(cleanValue(text), expected) << ::testing::PrintToString(text);
  }
}

// Positions count from 0, and -1 stands for a header that no cell holds. Texts match by exact
// bytes, so neither "ID" nor "id " is "id". The first of several equal headers wins, and one cell
// may serve as both key and value.
TEST(FindColumns, ByHeaderTextAndPosition) {
  struct Case {
    const char* name;
    std::vector<Cell> header;
    SheetMapping mapping;
    ColumnPositions expected;
  };
  const std::vector<Case> cases = {
      {"plain", {text("id"), text("name"), text("desc")}, {"id", "desc", "t"}, {0, 2}},
      {"gap before value", {text("id"), text("desc", 5)}, {"id", "desc", "t"}, {0, 4}},
      {"first match wins", {text("id"), text("id"), text("v"), text("v")}, {"id", "v", "t"}, {0, 2}},
      {"one cell for both", {text("x"), text("id")}, {"id", "id", "t"}, {1, 1}},
      {"value missing", {text("id"), text("name")}, {"id", "desc", "t"}, {0, -1}},
      {"exact bytes", {text("ID"), text("id "), text("id\n")}, {"id", "desc", "t"}, {-1, -1}},
      {"empty header matches empty cell", {text("id"), text("")}, {"id", "", "t"}, {0, 1}},
      {"no cells", {}, {"id", "desc", "t"}, {-1, -1}},
  };
  for (const Case& c : cases) {
    Sheet sheet = makeSheet("s", {c.header});
    EXPECT_EQ(findColumns(sheet.rows[0], c.mapping), c.expected) << c.name;
  }
}

// Positions are printed as they are, -1 included, and an empty name keeps the spaces around it,
// which is why two spaces follow the sheet name in the second line.
TEST(TraceLine, SpacesAndPositions) {
  Sheet sheet = makeSheet("道具", {});
  EXPECT_EQ(traceLine("items.xml", sheet, {"id", "name", "item_cn"}, {0, 2}), "items.xml 道具 id 0 name 2 item_cn\n");
  EXPECT_EQ(traceLine("x.xml", sheet, {"", "name", ""}, {-1, -1}), "x.xml 道具  -1 name -1 \n");
}

// Exports one sheet into a fresh table and returns the table's bytes after the header.
std::string exportedLines(const Rows& rows, const SheetMapping& mapping) {
  testing::ProjectDir dir;
  // Declared after `dir`, so it is destroyed first, while the project folder's owner still exists.
  testing::WorkingDir cd(dir.root());
  testing::makeProjectTrees(dir);
  TableSet tables;
  CsvTable table;
  EXPECT_TRUE(openTable(tableFor(tables, "t"), table).ok());
  Sheet sheet = makeSheet("s", rows);
  exportRows(sheet, columnsOf(sheet, mapping), table);
  // Closing comes before the commit, and the commit before the read below, which looks for the
  // table under its final name.
  EXPECT_TRUE(closeTable(table).ok());
  std::vector<Problem> problems;
  EXPECT_TRUE(commitTables(tables, nullptr, problems));
  const std::string written = dir.read("工具库文件/client_csv_config/t.csv").value_or("<missing>");
  EXPECT_TRUE(written.starts_with(kTableHeader)) << written;
  // A failed header check does not end the test, so `written` can be shorter than the header.
  // Without std::min, substr would throw for a start past the end.
  return written.substr(std::min(written.size(), kTableHeader.size()));
}

// The second row is the header and the fourth is the first one with data: a sheet of three rows
// gives no line, even with "x" in its third.
TEST(ExportRows, OneLinePerDataRow) {
  const SheetMapping mapping{"id", "desc", "t"};
  const std::vector<Cell> header = {text("id"), text("name"), text("desc")};
  struct Case {
    const char* name;
    Rows rows;
    std::string lines;
  };
  // A row gets a line when its key or its value keeps some text after cleaning. A key "1" without
  // a value gives "1,", while text in other columns does not count. In the repeated position case,
  // "k" has index 1 and replaces the empty key at position 0, then "v" reaches position 2 and ends
  // the walk, so "late" is not taken.
  const std::vector<Case> cases = {
      {"no rows", {}, ""},
      {"header only", {{}, header}, ""},
      {"three rows", {{}, header, {text("x")}}, ""},
      {"plain rows", {{}, header, {}, {text("1"), text("a"), text("one")}, {text("2"), text("b"), text("two")}},
       "1,one\n2,two\n"},
      {"empty row writes no line", {{}, header, {}, {}, {text("1"), text("a"), text("one")}}, "1,one\n"},
      {"texts that clean to nothing write no line",
       {{}, header, {}, {text("\n"), text("a"), text("\r\n")}, {text(""), text("a"), text(""), text("x")}}, ""},
      {"a lone carriage return is text", {{}, header, {}, {text("\r"), text(""), text("")}}, "\r,\n"},
      {"no key", {{}, header, {}, {text(""), text("a"), text("v")}}, ",v\n"},
      {"no value cell", {{}, header, {}, {text("1"), text("a")}}, "1,\n"},
      {"value line breaks joined", {{}, header, {}, {text("1"), text(""), text("上\n下")}}, "1,上下\n"},
      {"value carriage return and line feed", {{}, header, {}, {text("1"), text(""), text("\r\ntext")}}, "1,text\n"},
      {"lone carriage return kept", {{}, header, {}, {text("1"), text(""), text("a\rb")}}, "1,a\rb\n"},
      {"key line breaks removed", {{}, header, {}, {text("k\n1"), text(""), text("v")}}, "k1,v\n"},
      {"comma and quote unquoted", {{}, header, {}, {text("a,b"), text(""), text("say \"hi\", ok")}},
       "a,b,say \"hi\", ok\n"},
      {"gap column by position",
       {{}, {text("id"), text("desc", 4)}, {}, {text("1"), text("skip"), text("x"), text("v")}, {text("2"), text("v2", 4)}},
       "1,v\n2,v2\n"},
      {"data row storing a cell in the gap",
       {{}, {text("id"), text("desc", 3)}, {}, {text("1"), text("gap"), text("v")}},
       "1,v\n"},
      {"repeated position replaces until the walk stops",
       {{}, {text("id"), text("x"), text("desc")}, {}, {text(""), text("k", 1), text("v", 3), text("late", 3)}},
       "k,v\n"},
      {"repeated key before any value",
       {{}, {text("id"), text("x"), text("desc")}, {}, {text("k1", 1), text("k2", 1), text("v", 3)}},
       "k2,v\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportedLines(c.rows, mapping), c.lines) << c.name;
}

// Rows of texts (some empty or only line breaks) and now and then an Index or a span, under
// every pair of columns: the shortcut gives what the walk gives.
TEST(RowTexts, AgreesWithTheWalk) {
  const std::string_view texts[] = {"a", "", "\n", "\r\n", "b\n", "c"};
  std::mt19937 next(7);
  for (int round = 0; round < 4000; ++round) {
    std::vector<Cell> cells(next() % 8);
    for (Cell& cell : cells) {
      cell.value = texts[next() % std::size(texts)];
      // Runs from -1 to 7, so cells also step backward, land on a position already taken, or carry
      // an index below 1.
      if (next() % 6 == 0) cell.index = static_cast<std::int32_t>(next() % 9) - 1;
      if (next() % 9 == 0) cell.mergeAcross = static_cast<std::int32_t>(next() % 3) - 1;
    }
    const Row row{cells.data(), static_cast<std::uint32_t>(cells.size()), 5, 0};
    // From -1, a column not found, to 8, past the end of many rows. The pairs include a key after
    // its value and both in one column.
    for (std::int64_t key = -1; key < 9; ++key) {
      for (std::int64_t value = -1; value < 9; ++value) {
        const ColumnPositions p{key, value};
        const RowTexts fast = rowTexts(row, p);
        const RowTexts walked = rowTextsWalked(row, p);
        // These are pointers, so the addresses are compared: both ways must refer to the same
        // bytes, not just to equal text.
        ASSERT_EQ(fast.key.data(), walked.key.data()) << round << " " << key << " " << value;
        ASSERT_EQ(fast.key.size(), walked.key.size()) << round << " " << key << " " << value;
        ASSERT_EQ(fast.value.data(), walked.value.data()) << round << " " << key << " " << value;
        ASSERT_EQ(fast.value.size(), walked.value.size()) << round << " " << key << " " << value;
      }
    }
  }
}

// With the key column missing, the row holding only "2" has no cell under "name" either. Both its
// texts are empty, so only ",a" is written.
TEST(ExportRows, ColumnNotFoundGivesEmptyTexts) {
  const Rows rows = {{}, {text("id"), text("name")}, {}, {text("1"), text("a")}, {text("2")}};
  EXPECT_EQ(exportedLines(rows, {"id", "desc", "t"}), "1,\n2,\n");
  EXPECT_EQ(exportedLines(rows, {"nokey", "name", "t"}), ",a\n");
}

// The table is never opened, so the data row must leave nothing pending, and closing the table
// still succeeds.
TEST(ExportRows, UnopenedTableGetsNothing) {
  Sheet sheet = makeSheet("s", {{}, {text("id")}, {}, {text("1")}});
  CsvTable table;
  exportRows(sheet, columnsOf(sheet, {"id", "id", "t"}), table);
  EXPECT_TRUE(table.pending.empty());
  EXPECT_TRUE(closeTable(table).ok());
}

}  // namespace
}  // namespace langexport
