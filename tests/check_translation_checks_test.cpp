// The checks across a language group's columns, on worksheets made in memory: which rows and
// checks are noted, and the findings written from them (location, related cells, message).
#include "check/translation_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "check/finding_format.h"
#include "check/group_row_texts.h"
#include "check/markup_tags.h"
#include "check/placeholders.h"

namespace langexport {
namespace {

// Texts outlive the sheet's views of them.
struct SheetOf {
  // A deque keeps its elements in place when it grows at the back, so the cells' views stay valid.
  // In a vector, growth would move the strings and leave the views dangling.
  std::deque<std::string> texts;
  Sheet sheet;
};

// Title, header (key, then the headers), type row, then `data` (each row: key, then the texts).
void fill(SheetOf& out, const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& data) {
  std::vector<std::vector<Cell>> rows;
  // Stores the text first and then views the stored copy, because the argument may be a temporary
  // that is gone after the call.
  const auto cell = [&out](const std::string& text) {
    out.texts.push_back(text);
    return Cell{out.texts.back(), 0, 0};
  };
  // Title, header and type row take Excel rows 1 to 3, so the first data row is row 4, and "C4"
  // below is the English text of the first row given.
  rows.push_back({cell("界面文本")});
  std::vector<Cell> header = {cell("key")};
  for (const std::string& h : headers) header.push_back(cell(h));
  rows.push_back(header);
  rows.push_back({cell("string")});
  for (const auto& row : data) {
    std::vector<Cell> cells;
    for (const std::string& text : row) cells.push_back(cell(text));
    rows.push_back(cells);
  }
  out.sheet = makeSheet("界面", rows);
}

// "k12": a text and a number, built without the temporaries GCC 12 misreads.
std::string numbered(const char* text, std::size_t number) {
  std::string out(text);
  out.append(std::to_string(number));
  return out;
}

// With the key in column A these stand in B, C and D, in the order that declarations and data rows
// follow. 中文 is the reference in the cases where no column declares itself the source.
const std::vector<std::string> kHeaders = {"中文", "English", "日本語"};

// The group of the three columns B, C, D, with a declaration per column ("" for none).
TranslationGroup groupOf(const std::vector<std::string>& declarations = {"", "", ""},
                         const std::vector<std::string>& headers = kHeaders) {
  std::vector<SheetMapping> mappings;
  std::vector<ColumnPositions> columns;
  std::vector<ColumnDeclaration> declared;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    // Each column gets a table of its own: t0, t1, t2.
    mappings.push_back(SheetMapping{"key", headers[k], numbered("t", k)});
    // The key is column 0 for every mapping, and the texts begin at column 1.
    columns.push_back(ColumnPositions{0, static_cast<std::int64_t>(k + 1)});
    declared.push_back(readColumnDeclaration(declarations[k]));
  }
  // Pointers are taken only once `declared` is complete; a later push_back could move the
  // declarations and leave them dangling.
  std::vector<const ColumnDeclaration*> pointers;
  for (const ColumnDeclaration& d : declared) pointers.push_back(&d);
  const std::vector<TranslationGroup> groups = translationGroups(mappings, columns, pointers);
  // The columns must form exactly one group. With none, at(0) throws instead of reading past the
  // end.
  EXPECT_EQ(groups.size(), 1u);
  return groups.at(0);
}

// Each finding as "code@location [related cells]: message".
std::vector<std::string> findings(const TranslationGroup& group, const std::vector<std::vector<std::string>>& data,
                                  const std::vector<std::string>& headers = kHeaders) {
  // The sheet has to live until the report is done, because the messages are written from it and
  // from what the check noted.
  SheetOf sheet;
  fill(sheet, headers, data);
  const TranslationFindings found = checkTranslationGroup(group, sheet.sheet);
  std::vector<std::string> out;
  reportTranslationFindings(MessageLanguage::English, "ui.xml", sheet.sheet, found, [&out](const Finding& f) {
    std::string line = f.code;
    line.append("@").append(formatLocation(f));
    for (const RelatedCell& r : f.related) {
      // Related cells are put into a Finding so that formatLocation prints them as it prints the
      // main cell. The "ui.xml:" in front is then cut off, which holds because every call here
      // reports under that file name.
      Finding at;
      at.file = r.file;
      at.sheet = r.sheet;
      at.hasSheet = true;
      at.row = r.row;
      at.column = r.column;
      line.append(" +").append(formatLocation(at).substr(std::string("ui.xml:").size()));
    }
    out.push_back(line.append(": ").append(f.message));
  });
  return out;
}

TEST(TranslationChecks, OneFindingPerRowAndCheckNamingEveryLanguageAtFault) {
  const std::vector<std::string> got = findings(groupOf(), {{"k1", "获得{0}个", "Got it", "{1}個"}});
  // Both translations are at fault in the one row, yet there is one finding: it stands at the
  // first faulty cell, C4, followed by the other faulty cell and then the reference B4.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0],
            "placeholder-mismatch@ui.xml:界面!C4 +界面!D4 +界面!B4: English lacks the placeholder {0} that 中文 (B4) has; "
            "日本語 (D4) lacks the placeholder {0} that 中文 (B4) has; write the same placeholders in every language "
            "(the game fills them in)");
}

TEST(TranslationChecks, WhatAgreesGivesNothing) {
  const std::vector<std::vector<std::string>> rows = {
      {"k1", "<b><i>甲</i></b>", "<i><b>A</b></i>", "<b><i>甲</i></b>"},             // nesting may change
      {"k2", "<color=red>红</color>", "<color=#f00>red</color>", "<color=red>赤</color>"},  // attributes may differ
      {"k3", "<b>未闭合", "<b>open", "<b>開く"},                                       // left open everywhere
      {"k4", "{0}和{1}", "{1} and {0}", "{0}と{1}"},                                   // positions in any order
      {"k5", "%1$s得%2$d", "%2$d for %1$s", "%1$s%2$d"},
      {"k6", "100%%", "100%%", "100%%"},
      {"k7", "", "text", ""},                                                          // no reference text
      {"k8", "a < b", "a < b", "a<b"},
      {"k9", "{0:N2}元", "{0} yuan", "{0:F1}円"},                                       // a brace's format may differ
  };
  EXPECT_EQ(findings(groupOf(), rows), std::vector<std::string>{});
}

// Rows are reported from top to bottom, and within a row the placeholder check comes before the
// markup check.
TEST(TranslationChecks, EachCheckInItsOrder) {
  const std::vector<std::string> got =
      findings(groupOf(), {{"k1", "%s对%d", "%d vs %s", "%s対%d"},
                           {"k2", "<color=#f00>危险</color>", "<color=#f00>Danger", "<color=#f00>危険</color>"},
                           {"k3", "甲\\n乙", "A B", "甲\\n乙"},
                           {"k4", "确定", "OK ", "決定"},
                           {"k5", "<b>粗</b>{0}", "bold", "<b>太</b>{0}"}});
  // Five rows give six findings, since the English of k5 lacks both {0} and the tag <b>.
  ASSERT_EQ(got.size(), 6u);
  // The location has a colon of its own after "ui.xml", at index 27 here. Searching from 30 passes
  // it and stops at the colon that ends the location.
  EXPECT_EQ(got[0].substr(0, got[0].find(':', 30)), "placeholder-mismatch@ui.xml:界面!C4 +界面!B4");
  EXPECT_NE(got[0].find("English has the placeholders %d %s in another order than 中文 (B4): %s %d"), std::string::npos);
  EXPECT_NE(got[1].find("markup-mismatch@ui.xml:界面!C5"), std::string::npos);
  EXPECT_NE(got[1].find("English does not close the tag <color> that 中文 (B5) closes"), std::string::npos);
  EXPECT_NE(got[2].find("escape-mismatch@ui.xml:界面!C6"), std::string::npos);
  // The escape is the two characters backslash and n inside the text, not a real line break.
  EXPECT_NE(got[2].find("English has 0 \\n where 中文 (B6) has 1"), std::string::npos);
  EXPECT_NE(got[3].find("edge-space-mismatch@ui.xml:界面!C7"), std::string::npos);
  EXPECT_NE(got[3].find("English ends with white space where 中文 (B7) does not"), std::string::npos);
  EXPECT_NE(got[4].find("placeholder-mismatch@ui.xml:界面!C8"), std::string::npos);
  EXPECT_NE(got[5].find("markup-mismatch@ui.xml:界面!C8"), std::string::npos);
  EXPECT_NE(got[5].find("English lacks the tag <b> that 中文 (B8) has"), std::string::npos);
}

// English is empty in the first rows and Japanese in the last ones: with 30, 12 and 12, English in
// rows 0 to 11 and Japanese in rows 18 to 29. `emptyJapanese` must not exceed `rows`, as the
// difference is unsigned and would wrap.
std::vector<std::vector<std::string>> rowsWithEmpty(std::size_t rows, std::size_t emptyEnglish, std::size_t emptyJapanese) {
  std::vector<std::vector<std::string>> data;
  for (std::size_t r = 0; r < rows; ++r) {
    data.push_back({numbered("k", r), "文", r < emptyEnglish ? "" : "text", r >= rows - emptyJapanese ? "" : "文"});
  }
  return data;
}

TEST(TranslationChecks, EmptyTranslationsListedThenCounted) {
  // 12 empty English cells from the top, 12 empty Japanese ones from the bottom of 30 rows:
  // the first 20 rows with an empty one are listed, the 4 cells past them counted.
  const std::vector<std::string> got = findings(groupOf(), rowsWithEmpty(30, 12, 12));
  // The two stretches do not overlap, so 24 rows have an empty cell: 20 findings for the listed
  // rows and one that counts the other 4.
  ASSERT_EQ(got.size(), 21u);
  EXPECT_EQ(got[0], "translation-missing@ui.xml:界面!C4 +界面!B4: English is empty where 中文 (B4) has text; write the translation");
  // The twelve English rows fill entries 0 to 11, so entry 12 is the first Japanese one: data row
  // 18, which is Excel row 4 + 18 = 22.
  EXPECT_EQ(got[12].substr(0, got[12].find(':', 30)), "translation-missing@ui.xml:界面!D22 +界面!B22");
  EXPECT_EQ(got[20], "translation-missing@ui.xml:界面!D:D: 4 more empty translations not listed (日本語 4); write them");
  // A row where both are empty names both.
  const std::vector<std::string> both = findings(groupOf(), {{"k0", "文", "", ""}, {"k1", "文", "a", "b"}, {"k2", "文", "a", "b"}});
  // The two full rows keep each language at one empty cell in three. With more than half empty,
  // the column would be reported as a whole instead of row by row.
  EXPECT_EQ(both.front(),
            "translation-missing@ui.xml:界面!C4 +界面!D4 +界面!B4: English and 日本語 (D4) are empty where 中文 (B4) has text; "
            "write the translation");
}

TEST(TranslationChecks, ATranslationNotBegunIsOneFindingAtItsColumn) {
  const std::vector<std::string> got = findings(groupOf(), rowsWithEmpty(10, 0, 6));
  // 6 of 10 is more than half, so a single finding for column D takes the place of six.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].substr(0, got[0].find(": ")), "translation-missing@ui.xml:界面!D:D");
  EXPECT_NE(got[0].find("日本語 is empty in 6 of the 10 rows where 中文 has text"), std::string::npos);
  // Exactly half is still listed by row.
  EXPECT_EQ(findings(groupOf(), rowsWithEmpty(10, 0, 5)).size(), 5u);
}

TEST(TranslationChecks, DeclarationsTurnChecksOffAndNameTheSource) {
  const std::vector<std::vector<std::string>> rows = {{"k1", "获得{0}个", "Got it", "{0}個"}, {"k2", "文", "", "文"}};
  // The English column has a placeholder fault in k1 and an empty cell in k2. Its own declaration
  // silences both, here as a comma list within one "off".
  EXPECT_EQ(findings(groupOf({"", "off=placeholder-mismatch,translation-missing", ""}), rows), std::vector<std::string>{});
  // Off on the reference turns the check off for the whole group.
  EXPECT_EQ(findings(groupOf({"off=placeholder-mismatch;off=translation-missing", "", ""}), rows).size(), 0u);
  // The declared source is the reference, wherever it stands.
  const std::vector<std::string> got = findings(groupOf({"", "source", ""}), {{"k1", "{0}个", "{0} of them", "{0}個"},
                                                                              {"k2", "Start", "Start", "スタート"},
                                                                              {"k3", "OK", "OK", "OK"},
                                                                              {"k4", "12", "12", "12"}});
  // Just k2 is reported: its 中文 repeats the source while its 日本語 does not. In k3 and k4 all three
  // texts are alike, and nothing is said.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].find("same-as-source@ui.xml:界面!B5 +界面!C5: 中文 is the same as the source English (C5)"), std::string::npos)
      << got[0];
}

TEST(TranslationChecks, WidthOverTheDeclaredMax) {
  // The third column declares no max, so its long text in k1 is not measured against anything.
  const TranslationGroup group = groupOf({"max=7", "max=6", ""});
  const std::vector<std::string> got = findings(group, {{"k1", "<b>四个字宽</b>{0}", "<b>123456</b>{0}", "<b>長い長い長い長い</b>{0}"},
                                                        {"k2", "三个字", "1234567", "x"}});
  // In k1 the four wide characters count 8, over 7, while 123456 is just 6 and fits. In k2 three
  // wide characters count 6 and fit, while 1234567 is 7, over 6.
  ASSERT_EQ(got.size(), 2u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "text-too-long@ui.xml:界面!B4: 中文 is 8 wide, over its max of 7; shorten the text (wide characters "
                    "count 2, placeholders and tags nothing)");
  EXPECT_EQ(got[1].substr(0, got[1].find(": ")), "text-too-long@ui.xml:界面!C5");
}

TEST(TranslationChecks, TextMarksMatchTheirPlainTwins) {
  // Texts are drawn byte by byte, so the bytes of 中 also turn up apart and, like the lone \x80,
  // make invalid UTF-8, on which both sides must still agree.
  const std::string pieces = "ab{}%\\<[]> 中\x80";
  // A fixed start value makes each run test the same texts, so a failure can be repeated.
  std::uint64_t state = 29;
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    // Lengths go round from 0 to 16, which brings the empty text in as well.
    const int length = static_cast<int>(round % 17);
    for (int k = 0; k < length; ++k) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // The high bits are used because the low bits of such a generator repeat after a short
      // period.
      text += pieces[(state >> 33) % pieces.size()];
    }
    const std::uint8_t marks = textMarks(text);
    ASSERT_EQ((marks & kMayHoldPlaceholders) != 0, mayHoldPlaceholders(text)) << text;
    ASSERT_EQ((marks & kMayHoldMarkup) != 0, mayHoldMarkup(text)) << text;
  }
}

// One walk for every column gives what rowTexts gives for each: rows with gaps, spans,
// Index going back, empty and line-break-only texts.
TEST(TranslationChecks, GroupRowTextsIsRowTextsForEachColumn) {
  const std::vector<std::string_view> texts = {"", "\n", "a", "b", "\r\n"};
  std::uint64_t state = 7;
  // Gives a number from 0 up to, but not including, `below`.
  const auto next = [&state](std::uint64_t below) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % below;
  };
  for (int round = 0; round < 20000; ++round) {
    Row row;
    std::vector<Cell> cells;
    const std::size_t count = next(9);
    for (std::size_t k = 0; k < count; ++k) {
      Cell cell{texts[next(texts.size())], 0, 0};
      // An Index from 1 to 8 can lie behind the cells already placed or leave a gap. Cells that
      // keep 0 have no Index of their own.
      if (next(4) == 0) cell.index = static_cast<std::int32_t>(next(8) + 1);
      if (next(6) == 0) cell.mergeAcross = static_cast<std::int32_t>(next(3));
      cells.push_back(cell);
    }
    // The row only points at the cells, so it is set after the last push_back; a growing vector
    // would move them.
    row.cellData = cells.data();
    row.cellCount = static_cast<std::uint32_t>(cells.size());
    // Ranges from -1 to 2, so a key position before the first column is tried too.
    const std::int64_t key = static_cast<std::int64_t>(next(4)) - 1;
    // The columns come in no order and may repeat or fall on the key's own column; the single walk
    // has to serve them all.
    std::vector<std::int64_t> columns = {static_cast<std::int64_t>(next(8)), static_cast<std::int64_t>(next(8)),
                                         static_cast<std::int64_t>(next(8))};
    std::vector<RowTexts> got(columns.size());
    groupRowTexts(row, key, columns, got);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const RowTexts want = rowTexts(row, ColumnPositions{key, columns[c]});
      // Compares addresses, not characters: the walk must return a view of the very text that
      // rowTexts finds, not merely an equal one.
      ASSERT_EQ(got[c].key.data(), want.key.data()) << round;
      ASSERT_EQ(got[c].value.data(), want.value.data()) << round;
      ASSERT_EQ(got[c].value.size(), want.value.size()) << round;
    }
  }
}

// The quick looks that let a text go unread hold only where the full readings agree.
TEST(TranslationChecks, WrittenAlikeMeansReadAlike) {
  const std::vector<std::string_view> pieces = {"{0}", "{1:N0}", "%s", "%d", "%%", "\\n", "<b>", "</b>", "<color=red>",
                                                "<color=#f00>", "[i]", "[/i]", "<br>", "x", " ", "{", "<"};
  std::uint64_t state = 3;
  const auto next = [&state](std::uint64_t below) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % below;
  };
  int alike = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string a;
    std::string b;
    for (std::size_t k = next(5); k > 0; --k) a += pieces[next(pieces.size())];
    for (std::size_t k = next(5); k > 0; --k) b += pieces[next(pieces.size())];
    // About half the rounds compare a text with its copy, so that the quick looks say yes often
    // enough to be tested.
    if (next(2) == 0) b = a;
    TextPlaceholders pa;
    TextPlaceholders pb;
    readPlaceholders(a, pa);
    readPlaceholders(b, pb);
    // The promise goes one way: a yes must mean that the full readings agree. A no claims nothing,
    // so it is not checked.
    if (samePlaceholdersWritten(a, b)) {
      ++alike;
      ASSERT_EQ(pa.byName.size(), pb.byName.size()) << a << " | " << b;
      ASSERT_TRUE(std::equal(pa.inOrder.begin(), pa.inOrder.end(), pb.inOrder.begin(), pb.inOrder.end(), sameArgument));
      ASSERT_EQ(pa.newlineEscapes, pb.newlineEscapes);
    }
    TextMarkup ma;
    TextMarkup mb;
    readMarkup(a, ma);
    readMarkup(b, mb);
    // One side is the markup already read from `a`, the other the raw text `b`, which is how a
    // second text can go unread.
    if (sameTagsInOrder(ma, b)) {
      ASSERT_EQ(ma.counts, mb.counts) << a << " | " << b;
    }
  }
  // Without this count the test would pass even if the quick look never said yes.
  EXPECT_GT(alike, 10000);
}

// The worksheet stage's looks let rows go unread; what is found is the same as reading every row.
TEST(TranslationChecks, LooksGiveTheFindingsOfReadingEveryRow) {
  const std::vector<std::string> pieces = {"{0}", "%s", "%d", "\\n", "<b>", "</b>", "[i]", " ", "x", "文", "", "\n"};
  std::uint64_t state = 11;
  const auto next = [&state](std::uint64_t below) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % below;
  };
  // Three groups: without declarations, with a max on the first column, and with the second column
  // as the reference.
  for (const std::vector<std::string>& declarations :
       {std::vector<std::string>{"", "", ""}, {"max=3", "", ""}, {"", "source", ""}}) {
    std::vector<std::vector<std::string>> data;
    for (int r = 0; r < 400; ++r) {
      // About one key in ten is empty, so rows without a key are part of the comparison; the other
      // keys differ from each other.
      std::vector<std::string> row = {next(10) == 0 ? "" : numbered("k", static_cast<std::size_t>(r))};
      for (int c = 0; c < 3; ++c) {
        std::string text = "t";
        for (std::size_t k = next(3); k > 0; --k) text += pieces[next(pieces.size())];
        // About one text in eight is emptied, which gives missing translations and rows without
        // reference text.
        if (next(8) == 0) text.clear();
        row.push_back(text);
      }
      data.push_back(row);
    }
    SheetOf sheet;
    fill(sheet, kHeaders, data);
    const TranslationGroup group = groupOf(declarations);
    std::vector<std::vector<std::uint8_t>> looksOf(3);
    std::vector<std::uint64_t> hashes;
    // The looks start at the first data row, past title, header and type row, so entry 0 belongs
    // to sheet row index 3.
    for (std::size_t r = 3; r < sheet.sheet.rows.size(); ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        const RowTexts texts = rowTexts(sheet.sheet.rows[r], ColumnPositions{0, static_cast<std::int64_t>(c + 1)});
        looksOf[c].push_back(textLook(texts.value));
        // The columns share one key column, so a hash is noted once per row, with the first
        // column. 0 marks a key that cleans to nothing; 1 stands for every other key here.
        if (c == 0) hashes.push_back(cleansToNothing(texts.key) ? 0 : 1);
      }
    }
    GroupLooks looks;
    // Only pointers are kept, so looksOf and hashes must stay unchanged and alive until the check
    // has run.
    for (const auto& column : looksOf) looks.columns.push_back(&column);
    looks.keyHashes = &hashes;
    const TranslationFindings quick = checkTranslationGroup(group, sheet.sheet, &looks);
    const TranslationFindings plain = checkTranslationGroup(group, sheet.sheet);
    // Every part of the result is compared, the counts as well as the rows, since a row passed
    // over must still be counted as if it had been read.
    EXPECT_EQ(quick.rows, plain.rows);
    EXPECT_EQ(quick.found, plain.found);
    EXPECT_EQ(quick.missing, plain.missing);
    EXPECT_EQ(quick.firstMissing, plain.firstMissing);
    EXPECT_EQ(quick.referenceRows, plain.referenceRows);
    EXPECT_EQ(quick.keys, plain.keys);
    EXPECT_EQ(quick.withText, plain.withText);
    // Two empty results would be equal as well, so the data must give findings for the comparison
    // to mean something.
    EXPECT_FALSE(plain.rows.empty());
  }
}

TEST(TranslationChecks, GroupsNeedTwoColumnsOrAMax) {
  std::vector<SheetMapping> mappings = {{"key", "名称_cn", "a"}, {"key", "描述_en", "b"}, {"key", "备注", "c"}};
  const std::vector<ColumnPositions> columns = {{0, 1}, {0, 2}, {0, 3}};
  const ColumnDeclaration max = readColumnDeclaration("max=10");
  // A null declaration stands for a column that declares nothing. These three headers do not
  // belong together as languages of one text, so no group is made.
  EXPECT_TRUE(translationGroups(mappings, columns, {nullptr, nullptr, nullptr}).empty());
  // A max gives a single column something to check, so it forms a group by itself.
  EXPECT_EQ(translationGroups(mappings, columns, {&max, nullptr, nullptr}).size(), 1u);
  // The same column mapped twice is one column writing two tables.
  mappings = {{"key", "中文", "a"}, {"key", "中文", "b"}, {"key", "English", "c"}};
  const std::vector<TranslationGroup> groups = translationGroups(mappings, {{0, 1}, {0, 1}, {0, 2}}, {});
  ASSERT_EQ(groups.size(), 1u);
  // Three mappings but two columns, as the first two share position 1; the tables of both are kept
  // on the one column.
  ASSERT_EQ(groups[0].columns.size(), 2u);
  EXPECT_EQ(groups[0].columns[0].tables, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace langexport
