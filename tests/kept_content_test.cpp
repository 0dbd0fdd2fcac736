// What a decoded workbook keeps: its kept cells' texts and records, and what is held whole for
// its texts (an XML Spreadsheet 2003 file, an .xlsx's shared strings part), in both formats.
#include "workbook/kept_content.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/decode_by_content.h"
#include "testkit/workbook_xml.h"
#include "testkit/xlsx_twin.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testkit::XmlSheet;

// A kept sheet of two rows and three cells holding four bytes of text, and a sheet not kept.
const std::vector<XmlSheet> kSheets{XmlSheet{"kept", {{{"ab"}, {"c"}}, {{"d"}}}},
                                    XmlSheet{"other", {{{"not counted"}}}}};
constexpr std::uint64_t kRecords = 2 * kKeptRowCost + 3 * kKeptCellCost;
constexpr std::uint64_t kTexts = 4;

std::uint64_t keptOf(const std::string& bytes) {
  Workbook book;
  const DecodeFailure decoded =
      decodeByContent(bytes, book, [](std::string_view sheet) { return sheet == "kept"; }, DecodeOptions{});
  EXPECT_TRUE(decoded.ok());
  return keptContentBytes(book, bytes);
}

TEST(KeptContent, AnXmlWorkbookCountsItsFileHeldWhole) {
  const std::string bytes = testkit::workbookXml(kSheets);
  EXPECT_EQ(keptOf(bytes), bytes.size() + kRecords + kTexts);
}

TEST(KeptContent, AnXlsxWorkbookCountsItsSharedStringsPart) {
  const std::vector<testkit::ZipItem> items = testkit::xlsxTwin(kSheets);
  std::uint64_t sharedStrings = 0;
  for (const testkit::ZipItem& item : items) {
    if (item.name == "xl/sharedStrings.xml") sharedStrings = item.bytes.size();
  }
  ASSERT_GT(sharedStrings, 0u);
  // Each distinct text of both sheets is a shared string.
  EXPECT_EQ(keptOf(testkit::zipArchive(items)), sharedStrings + 4 * kSharedStringCost + kRecords + kTexts);
}

TEST(KeptContent, NothingDecodedKeepsNothing) {
  EXPECT_EQ(keptContentBytes(Workbook{}, testkit::zipArchive({})), 0u);
  EXPECT_EQ(keptContentBytes(Workbook{}, "<Workbook/>"), 11u);
}

}  // namespace
}  // namespace langexport
