// How check and watch print findings: each finding's line in either form, the counts, and the
// watch's lines for what a save fixed, in both languages.
#include "app/finding_printer.h"

#include <gtest/gtest.h>

namespace langexport {
namespace {

// Row counts from 1 and column from 0, so row 5 with column 0 is printed as A5.
TEST(FindingPrinter, LineInEitherFormAndTheCounts) {
  Finding finding;
  finding.severity = Severity::Warning;
  finding.code = "key-comma";
  finding.message = "a\nb";
  finding.file = "策划脚本/道具表.xml";
  finding.sheet = "道具";
  finding.hasSheet = true;
  finding.row = 5;
  finding.column = 0;
  FindingPrinter printer;
  // The line break in the message comes out as a backslash and an n, which keeps a finding on one
  // line of output.
  EXPECT_EQ(findingLine(printer, finding), "策划脚本/道具表.xml:道具!A5: warning: a\\nb\n");
  printer.form = FindingForm::Json;
  // JSON gives the place both split and joined: row 5, column "A" and cell "A5".
  EXPECT_EQ(findingLine(printer, finding),
            "{\"severity\":\"warning\",\"code\":\"key-comma\",\"message\":\"a\\nb\",\"file\":\"策划脚本/道具表.xml\","
            "\"sheet\":\"道具\",\"row\":5,\"column\":\"A\",\"cell\":\"A5\"}\n");
  // Counting goes by severity alone and does not look for repeats: the same finding, counted once
  // as a warning and twice as an error, gives 1 and 2.
  countFinding(printer, finding);
  finding.severity = Severity::Error;
  countFinding(printer, finding);
  countFinding(printer, finding);
  EXPECT_EQ(printer.errors, 2);
  EXPECT_EQ(printer.warnings, 1);
}

TEST(FindingPrinter, FixedLinesOneAPlaceThenHowManyMore) {
  using L = MessageLanguage;
  FixedFindings fixed;
  EXPECT_EQ(fixedLines(L::English, fixed), "");
  fixed.places.push_back({"策划脚本/道具表.xml:道具!A5", "duplicate-key"});
  EXPECT_EQ(fixedLines(L::English, fixed), "fixed: 策划脚本/道具表.xml:道具!A5: duplicate-key\n");
  EXPECT_EQ(fixedLines(L::Chinese, fixed), "已修正：策划脚本/道具表.xml:道具!A5: duplicate-key\n");
  // The count is of findings beyond the listed places, and one takes the singular.
  fixed.more = 1;
  EXPECT_EQ(fixedLines(L::English, fixed),
            "fixed: 策划脚本/道具表.xml:道具!A5: duplicate-key\nfixed: 1 more finding\n");
  // With no place listed, the count line stands alone and still says "more".
  fixed.places.clear();
  fixed.more = 12;
  EXPECT_EQ(fixedLines(L::English, fixed), "fixed: 12 more findings\n");
  EXPECT_EQ(fixedLines(L::Chinese, fixed), "已修正：另外 12 个问题\n");
}

}  // namespace
}  // namespace langexport
