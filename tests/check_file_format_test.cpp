/*
 * Checks how fileFormat sorts a file by its opening bytes. said() flattens each answer into one
 * string, so a kind and its encoding name are compared together. The first two tests feed byte
 * strings built in memory, covering signatures, declarations and the prefix limit; the last reads
 * the start of real workbooks from the shared corpus folder and depends on those files being
 * present.
 */
#include "check/file_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace langexport {
namespace {

using namespace std::string_view_literals;
namespace fs = std::filesystem;

// The kind as a word, with the encoding where one is named.
std::string said(const FileFormat& f) {
  switch (f.kind) {
    case FileKind::LooksLikeXml: return "xml";
    case FileKind::ZipArchive: return "zip";
    case FileKind::OleCompoundFile: return "ole";
    case FileKind::Utf16Text: return "utf16";
    case FileKind::OtherEncoding: return "encoding " + f.encoding;
  }
  // Reached only for a kind without a case above. No test expects "?", so such a kind shows up as
  // a mismatch.
  return "?";
}

TEST(FileFormat, TellsOtherFormatsFromTheFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // Entries with zero bytes pass an explicit length, because a string built from a plain literal
  // ends at the first zero. "xml" is also the answer when nothing else is recognised: the empty
  // text, "PK" alone and four of the eight OLE signature bytes all give it. An empty encoding name
  // gives "encoding " with its trailing blank, which keeps it apart from "xml".
  const std::vector<Case> cases = {
      {"empty", "", "xml"},
      {"plain declaration", "<?xml version=\"1.0\"?>\n<Workbook/>", "xml"},
      {"UTF-8 any case", "<?xml version=\"1.0\" encoding=\"Utf-8\"?>", "xml"},
      {"no declaration", "<Workbook/>", "xml"},
      {"zip", std::string("PK\x03\x04\x14\0\x06\0", 8), "zip"},
      {"empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "zip"},
      {"PK alone", "PK", "xml"},
      {"ole", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), "ole"},
      {"ole cut short", "\xD0\xCF\x11\xE0", "xml"},
      {"UTF-16 LE mark", std::string("\xFF\xFE<\0?\0", 6), "utf16"},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0<\0?", 6), "utf16"},
      {"UTF-16 LE without mark", std::string("<\0?\0x\0m\0l\0", 10), "utf16"},
      {"UTF-16 BE without mark", std::string("\0<\0?\0x\0m\0l", 10), "utf16"},
      {"declared GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?>", "encoding GBK"},
      {"single quotes", "<?xml version='1.0' encoding='windows-1252'?>", "encoding windows-1252"},
      {"blanks around =", "<?xml version=\"1.0\" encoding = \"gb2312\" ?>", "encoding gb2312"},
      {"after BOM and white space", "\xEF\xBB\xBF \t\r\n<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
       "encoding Shift_JIS"},
      {"declared UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "encoding UTF-16"},
      {"control in name kept raw", "<?xml version=\"1.0\" encoding=\"a\nb\"?>", "encoding a\nb"},
      {"empty name", "<?xml version=\"1.0\" encoding=\"\"?>", "encoding "},
      {"encoding only in a later PI", "<?xml version=\"1.0\"?><?x encoding=\"GBK\"?>", "xml"},
      {"not a declaration", "<?xml-stylesheet encoding=\"GBK\"?>", "xml"},
      {"word ending in encoding", "<?xml version=\"1.0\" xencoding=\"GBK\"?>", "xml"},
      {"unterminated declaration", "<?xml version=\"1.0\" encoding=\"GBK\"", "xml"},
      {"declaration after text", "x<?xml version=\"1.0\" encoding=\"GBK\"?>", "xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(said(fileFormat(c.bytes)), c.expected) << c.name;
}

TEST(FileFormat, ReadsOnlyItsPrefix) {
  const std::string late = std::string(kFileFormatPrefix, ' ') + "<?xml version=\"1.0\" encoding=\"GBK\"?>";
  EXPECT_EQ(said(fileFormat(late)), "xml");
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"GBK\"?>";
  // The declaration is 36 bytes, so it starts 36 before the limit and its closing ">" is the last
  // byte inside. Reading one byte less would leave it unterminated, which counts as "xml". The
  // subtraction is unsigned and needs a prefix of at least 36.
  const std::string atEdge = std::string(kFileFormatPrefix - declaration.size(), ' ') + declaration;
  EXPECT_EQ(said(fileFormat(atEdge)), "encoding GBK");
}

// Real workbooks saved by spreadsheet programs: one declares ISO-8859-1, the rest are UTF-8.
TEST(FileFormat, CorpusFiles) {
  const fs::path corpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "spreadsheetml";
  const std::map<std::string, std::string> expected = {
      {"phpspreadsheet/excel2003.iso8859-1.xml", "encoding iso-8859-1"},
      {"phpspreadsheet/excel2003.xml", "xml"},
      {"phpspreadsheet/issue.2157.small.xml", "xml"},
      {"phpspreadsheet/excel2003.short.bad.xml", "xml"},
      {"roo-xls/excel2003_namespace.xml", "xml"},
      {"sheetjs-test_files/artifacts__wps__write.xml", "xml"},
      {"sheetjs-test_files/sushi.xml", "xml"},
  };
  for (const auto& [relative, kind] : expected) {
    std::ifstream in(corpus / relative, std::ios::binary);
    if (!in) {
      // Any value of CI counts, even an empty one. There a missing file is a failure and the loop
      // goes on to the rest; elsewhere the skip leaves the test at the first missing file.
      if (std::getenv("CI") != nullptr) {
        ADD_FAILURE() << "corpus file missing: " << (corpus / relative).string();
        continue;
      }
      GTEST_SKIP() << "corpus file missing (set CI to make this a failure): " << (corpus / relative).string();
    }
    std::string bytes(kFileFormatPrefix, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the prefix makes read() stop early, so gcount() gives the real length
    // and the zero padding is cut off before the check.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    EXPECT_EQ(said(fileFormat(bytes)), kind) << relative;
  }
}

}  // namespace
}  // namespace langexport
