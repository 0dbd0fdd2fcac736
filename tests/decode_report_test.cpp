/*
 * Checks that the classification of a failed decode and the text printed for it agree. Each case's
 * bytes go through decodeByContent, which must fail; the same bytes and failure then go to
 * decodeFailureFacts for the trouble and line, and to decodeReport where a text is listed. Both
 * take the bytes beside the failure, so the two must come from one decode.
 */
#include "project/decode_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/decode_by_content.h"

namespace langexport {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  DecodeTrouble trouble;
  std::int64_t line;
  std::string report;  // the run's text; empty: not compared
};

// What a failed file is, decided once for the run and the check, and the run's words for it.
TEST(DecodeReport, OneDecisionOfWhatAFailedFileIs) {
  // Ends the report of an archive that can be read but holds no workbook; the broken archive below
  // gets no such advice.
  const std::string zipTail = "; the file is a zip archive but no Excel workbook (an .ods or .docx file?): save it "
                              "again as .xlsx or XML Spreadsheet 2003";
  const std::vector<Case> cases = {
      {"empty", "", DecodeTrouble::Empty, 0, "EOF"},
      {"white space only", " \r\n", DecodeTrouble::Empty, 0, "EOF"},
      {"CSV text: the run says what it always said", "id,name\n1,a\n", DecodeTrouble::OtherFormat, 0, "EOF"},
      {"an .xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(8, '\0'), DecodeTrouble::OtherFormat,
       1, ""},
      {"an empty zip archive is read as one", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
       DecodeTrouble::OtherFormat, 0, "the zip archive holds no Excel workbook (no xl/workbook.xml)" + zipTail},
      {"a broken zip archive", std::string("PK\x03\x04", 4) + "rest", DecodeTrouble::InArchive, 0,
       "the zip archive has no end record (the file is cut short or damaged)"},
      {"XML cut short", "<?xml version=\"1.0\"?>\n<Workbook><Work", DecodeTrouble::CutShort, 2, ""},
      {"a wrong byte", "<?xml version=\"1.0\"?>\n<Workbook>\n\x01</Workbook>", DecodeTrouble::InXml, 3,
       "XML syntax error on line 3: invalid character U+0001"},
      {"no element: no line", "<!-- nothing -->", DecodeTrouble::InXml, 0, "EOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workbook book;
    const DecodeFailure failure = decodeByContent(c.bytes, book);
    ASSERT_FALSE(failure.ok());
    const DecodeFailureFacts facts = decodeFailureFacts(c.bytes, failure);
    EXPECT_EQ(facts.trouble, c.trouble);
    EXPECT_EQ(facts.line, c.line);
    if (!c.report.empty()) {
      EXPECT_EQ(decodeReport(c.bytes, failure), c.report);
    }
  }
}

}  // namespace
}  // namespace langexport
