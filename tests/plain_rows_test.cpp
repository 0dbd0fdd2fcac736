// Rows and cells read whole from start tags read before give exactly what reading them
// tag by tag gives: the same cells, the same failure on the same line, wherever the fast
// reading takes over, declines or stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode_test_util.h"
#include "tests/support/test_random.h"
#include "workbook/decode_workbook.h"

namespace langexport {
namespace {

using testing::picture;

struct Outcome {
  std::string picture;
  std::string error;
};

Outcome decodeWith(std::string_view bytes, bool replay, const SheetFilter& keep = {}) {
  Workbook book;
  const DecodeOptions options{replay, replay};
  const DecodeFailure failure = decodeWorkbook(bytes, book, keep, options);
  return Outcome{picture(book), testing::errorText(bytes, failure)};
}

void expectSameAsAfresh(std::string_view document, const SheetFilter& keep = {}) {
  const Outcome fresh = decodeWith(document, false, keep);
  const Outcome replayed = decodeWith(document, true, keep);
  EXPECT_EQ(replayed.error, fresh.error) << document;
  EXPECT_EQ(replayed.picture, fresh.picture) << document;
}

// A worksheet laid out as spreadsheets write it, with `row` (a row's cells) written
// `times` times, each on its own lines, and room after the table, so that heads are
// learnt in the first rows and replayed in the later ones.
std::string layout(std::string_view row, int times = 4, std::string_view rowTag = "<Row>") {
  std::string rows;
  for (int k = 0; k < times; ++k) {
    rows += "\n   ";
    rows += rowTag;
    rows += "\n    ";
    rows += row;
    rows += "\n   </Row>";
  }
  return testing::workbook("\n <Worksheet ss:Name=\"S\">\n  <Table>" + rows +
                           "\n  </Table>\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"
                           "<Selected/><ProtectObjects>False</ProtectObjects></WorksheetOptions>\n </Worksheet>\n");
}

TEST(PlainRows, ReplayedRowsMatchTheirReading) {
  const std::string plain = "<Cell><Data ss:Type=\"String\">abc</Data></Cell>";
  const std::vector<std::string> rows = {
      plain,
      plain + "\n    " + plain + "<Cell ss:StyleID=\"s62\"><Data ss:Type=\"Number\">12</Data></Cell>",
      "<Cell ss:Index=\"3\" ss:MergeAcross=\"2\" ss:StyleID=\"s62\"><Data ss:Type=\"Number\">12</Data></Cell>",
      "<Cell ss:MergeAcross=\"x\"><Data ss:Type=\"String\">unreadable span</Data></Cell>",
      "<Cell ss:Index=\"2\" ss:Index=\"5\"><Data ss:Type=\"String\">last Index stands</Data></Cell>",
      // Empty cells, with and without attributes.
      "<Cell ss:StyleID=\"s67\"/><Cell/>\n    <Cell ss:Index=\"5\" />" + plain,
      // Heads past 64 bytes: a formula, a merge with a style, rich text with its runs.
      "<Cell ss:Index=\"11\" ss:Formula=\"=SUM(RC[-2]:RC[-1])\"><Data ss:Type=\"Number\">240204</Data></Cell>",
      "<Cell ss:MergeAcross=\"1\" ss:StyleID=\"s64\"><Data ss:Type=\"String\">对目标造成火焰伤害</Data></Cell>",
      "<Cell ss:StyleID=\"s64\"><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>粗</B>体"
      "<Font html:Color=\"#FF0000\">红</Font></ss:Data></Cell>",
      "<Cell ss:Formula=\"=IF(RC[-1]&gt;2,&quot;a&quot;,&quot;b&quot;)\"><Data ss:Type=\"String\">a</Data></Cell>",
      "<Cell ss:Formula=\"=A1>B1\"><Data ss:Type=\"Number\">1</Data></Cell>",
      // Texts: references, raw line ends and tabs, every UTF-8 length, empty, brackets.
      "<Cell><Data ss:Type=\"String\">a&#10;b&amp;c&lt;&#x4E2D;&#13;x&apos;&quot;&gt;</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">&#10;</Data></Cell><Cell><Data ss:Type=\"String\">&#xD800;</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a\r\nb\rc</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a\tb\nc</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">闪耀法杖·圣光 😀 é \xEF\xBF\xBD 队伍中所有成员均可获得奖励，隐藏精灵，隐藏巨龙</Data></Cell>",
      "<Cell><Data ss:Type=\"String\"></Data></Cell><Cell><Data ss:Type=\"String\"/></Cell>",
      "<Cell><Data ss:Type=\"String\">a]b]]c</Data></Cell>",
      "<Cell><Data ss:Type=\"String\"><![CDATA[x<y&z]]></Data></Cell>",
      // More than one Data, a Comment with its own Data, text beside the Data.
      "<Cell><Data ss:Type=\"String\">first</Data><Data ss:Type=\"String\">second</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a</Data><Comment ss:Author=\"x\"><ss:Data>note</ss:Data></Comment></Cell>",
      "<Cell>x<Data ss:Type=\"String\">a</Data></Cell>",
      // End tags written otherwise, white space and markup between cells.
      "<Cell><Data ss:Type=\"String\">a</Data ></Cell >",
      "<Cell><Data ss:Type=\"String\">a</Data>\n    </Cell>",
      plain + "                    \t\r\n    \t" + plain,
      plain + "<!-- a note -->" + plain + "<?pi x?>" + plain,
      // Prefixed and foreign names.
      "<ss:Cell><ss:Data ss:Type=\"String\">p</ss:Data></ss:Cell>",
      "<Cell><x:Data ss:Type=\"String\">not the cell's</x:Data></Cell>",
      "<Foo/><Cell><Data ss:Type=\"String\">after a stranger</Data></Cell>",
      "<单元 名=\"值\"><Data ss:Type=\"String\">中</Data></单元>",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    expectSameAsAfresh(layout(row));
    expectSameAsAfresh(layout(row, 3, "<Row ss:AutoFitHeight=\"0\" ss:Height=\"40.5\">"));
    expectSameAsAfresh(layout(row, 3, "<Row/><Row>"));
    expectSameAsAfresh(layout(row), [](std::string_view) { return false; });
  }
}

// What the fast reading gives is right in itself, not only the same as the slow one.
TEST(PlainRows, ReplayedCellsHoldTheirValues) {
  const std::string row =
      "<Cell ss:StyleID=\"s67\"/><Cell ss:Index=\"3\" ss:MergeAcross=\"1\"><Data ss:Type=\"String\">a&#10;b</Data></Cell>"
      "\n    <Cell><Data ss:Type=\"Number\">42</Data></Cell>";
  const std::string document = layout(row, 3);  // the cells' texts point into it
  Workbook book;
  ASSERT_TRUE(decodeWorkbook(document, book).ok());
  EXPECT_EQ(picture(book), "S{[~|a\nb@3+1|42][~|a\nb@3+1|42][~|a\nb@3+1|42]}");
}

TEST(PlainRows, FailuresMatchTheirReading) {
  const std::string plain = "<Cell><Data ss:Type=\"String\">abc</Data></Cell>";
  // Each fault stands in the last of four rows whose heads were all read before.
  const std::vector<std::string> faults = {
      "<Cell><Data ss:Type=\"String\">a\xFF b</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a\xED\xA0\x80</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a\xEF\xBF\xBF</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a\x01</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a]]>b</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a&foo;</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a&#0;</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">a & b</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">abc</Data></Cel>",
      "<Cell><Data ss:Type=\"String\">abc</Cell></Data>",
      "<Cell><Data ss:Type=\"String\">abc<Data></Cell>",
      "<Cell ss:Index=\"x\"><Data ss:Type=\"String\">abc</Data></Cell>",
      "<Cell><Data ss:Type=\"String\">abc</Data></Cell></Row></Rows>",
  };
  for (const std::string& fault : faults) {
    SCOPED_TRACE(fault);
    std::string faulty = layout(plain, 3);
    const std::size_t last = faulty.rfind("<Cell>");
    faulty.replace(last, plain.size(), fault);
    expectSameAsAfresh(faulty);
    EXPECT_FALSE(decodeWith(faulty, true).error.empty());
  }
}

// Documents cut anywhere, and made of random pieces: the fast reading declines near the
// end and at every odd piece, and still agrees.
TEST(PlainRows, CutAndShuffledDocumentsMatchTheirReading) {
  const std::vector<std::string> pieces = {
      "<Cell><Data ss:Type=\"String\">abc</Data></Cell>",
      "<Cell ss:StyleID=\"s64\"><Data ss:Type=\"String\">中文&#10;文本</Data></Cell>",
      "<Cell ss:Index=\"7\"><Data ss:Type=\"Number\">4635</Data></Cell>",
      "<Cell ss:StyleID=\"s67\"/>",
      "<Cell ss:Index=\"11\" ss:Formula=\"=SUM(RC[-2]:RC[-1])\"><Data ss:Type=\"Number\">240204</Data></Cell>",
      "<Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>b</B></ss:Data></Cell>",
      "</Row>\n   <Row>", "</Row>\n   <Row ss:Height=\"40.5\">", "\n    ", "  ", "\r\n", "<!--c-->",
      "<Cell><Data ss:Type=\"String\">\xFF</Data></Cell>", "</Cell>", "<Data>", "&amp;", "x",
  };
  testing::TestRandom next{77};
  for (int round = 0; round < 300; ++round) {
    std::string rows = "<Row>";
    const int count = static_cast<int>(next() % 60);
    for (int k = 0; k < count; ++k) {
      // Mostly well-formed cells, now and then anything.
      const std::size_t pick = next() % 100 < 90 ? next() % 10 : next() % pieces.size();
      rows += pieces[pick];
    }
    rows += "</Row>";
    std::string document = testing::sheet(rows);
    if (round % 3 == 0) document.resize(next() % (document.size() + 1));
    expectSameAsAfresh(document);
  }
}

// Rows whose cells change their heads from row to row, column by column, some longer than
// the cells guessed from the row before, others shorter, in kept and skipped worksheets.
TEST(PlainRows, HeadsThatChangeFromRowToRowMatchTheirReading) {
  const std::vector<std::string> heads = {
      "<Cell>", "<Cell ss:StyleID=\"s64\">", "<Cell ss:Index=\"40\">", "<Cell ss:StyleID=\"s65\" ss:MergeAcross=\"1\">"};
  testing::TestRandom next{5};
  std::string rows;
  for (int r = 0; r < 60; ++r) {
    rows += r % 7 == 0 ? "<Row ss:Height=\"40.5\">\n" : "<Row>\n";
    const std::size_t cells = r % 5 == 0 ? 40 + next() % 10 : next() % 12;
    for (std::size_t c = 0; c < cells; ++c) {
      // Mostly what the cell above had, now and then another head, an empty cell or a number.
      const std::size_t pick = next() % 10 < 7 ? c % heads.size() : next() % heads.size();
      if (next() % 20 == 0) {
        rows += "<Cell ss:StyleID=\"s67\"/>\n";
        continue;
      }
      rows += heads[pick] + (next() % 2 ? "<Data ss:Type=\"String\">t" : "<Data ss:Type=\"Number\">") +
              std::to_string(c) + "</Data></Cell>\n";
    }
    rows += "</Row>\n";
  }
  expectSameAsAfresh(testing::sheet(rows));
  expectSameAsAfresh(testing::sheet(rows), [](std::string_view) { return false; });
}

// Many distinct heads share the memo's sets: kept ones are pushed out and read again.
TEST(PlainRows, ManyDistinctHeadsMatchTheirReading) {
  std::string row;
  for (int k = 1; k <= 600; ++k) {
    row += "<Cell ss:Index=\"" + std::to_string(k) + "\" ss:StyleID=\"s" + std::to_string(k % 37) +
           "\"><Data ss:Type=\"String\">v" + std::to_string(k) + "</Data></Cell>\n    ";
  }
  expectSameAsAfresh(layout(row, 5));
}

}  // namespace
}  // namespace langexport
