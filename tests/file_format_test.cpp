/*
 * Checks how a file's kind, and any encoding it declares, is told from its first bytes. said()
 * turns each FileFormat into a word, so a table of byte strings, two inputs placed around the edge
 * of the prefix and a folder of real workbooks can all be compared as plain strings. The corpus
 * test passes on at most kFileFormatPrefix bytes of each file, read by firstBytes(), and needs its
 * named files on disk: without them it is skipped, or fails where CI is set.
 */
#include "workbook/file_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
    // The name is passed on just as fileFormat gave it, so the cases below pin its letter case and
    // even a raw line break; an empty name leaves "encoding " with its trailing blank.
    case FileKind::OtherEncoding: return "encoding " + f.encoding;
    case FileKind::Empty: return "empty";
    case FileKind::PlainText: return "text";
  }
  // Reached only when kind holds none of the values above; no case expects "?", so such a result
  // fails its comparison.
  return "?";
}

TEST(FileFormat, TellsOtherFormatsFromTheFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // Bytes with a NUL inside are built with an explicit length, because conversion from a plain
  // literal stops at the first NUL: "ab\0c" would shrink to "ab" and no longer hold a control
  // byte.
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"white space only", " \r\n\t", "empty"},
      {"a mark and white space", "\xEF\xBB\xBF \n", "empty"},
      {"CSV", "id,名称\r\n1001,木剑\r\n", "text"},
      {"tab-separated text", "id\tname\n", "text"},
      {"text after white space", "\n  Key,Value\n", "text"},
      {"bytes with controls", std::string("ab\x01\x02", 4), "xml"},
      {"bytes with a NUL", std::string("ab\0c", 4), "xml"},
      {"plain declaration", "<?xml version=\"1.0\"?>\n<Workbook/>", "xml"},
      {"UTF-8 any case", "<?xml version=\"1.0\" encoding=\"Utf-8\"?>", "xml"},
      {"no declaration", "<Workbook/>", "xml"},
      {"zip", std::string("PK\x03\x04\x14\0\x06\0", 8), "zip"},
      {"empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "zip"},
      {"PK alone", "PK", "text"},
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
      {"declaration after text", "x<?xml version=\"1.0\" encoding=\"GBK\"?>", "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(said(fileFormat(c.bytes)), c.expected) << c.name;
}

// The one test of a zip archive, which decodeByContent follows: an empty archive is one too.
TEST(FileFormat, ZipArchivesAreReadAsZippedWorkbooks) {
  EXPECT_TRUE(isZipArchive(std::string("PK\x03\x04", 4)));
  // A zip end record without entries or a comment is 22 bytes long: the 4 of its signature and 18
  // zeros.
  EXPECT_TRUE(isZipArchive(std::string("PK\x05\x06", 4) + std::string(18, '\0')));
  EXPECT_FALSE(isZipArchive("PK"));
  // This signature opens a central directory record, which comes after the entries and so does not
  // mark the start of an archive.
  EXPECT_FALSE(isZipArchive(std::string("PK\x01\x02", 4)));
  EXPECT_FALSE(isZipArchive("<Workbook/>"));
}

TEST(FileFormat, ReadsOnlyItsPrefix) {
  // The declaration starts just past the prefix and goes unseen, so GBK is not reported; the
  // answer is "xml" and not "empty", though the prefix holds nothing but blanks.
  const std::string late = std::string(kFileFormatPrefix, ' ') + "<?xml version=\"1.0\" encoding=\"GBK\"?>";
  EXPECT_EQ(said(fileFormat(late)), "xml");
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"GBK\"?>";
  // The declaration is 36 bytes long, so after kFileFormatPrefix - 36 blanks its closing "?>"
  // fills the last two bytes of the prefix. One more blank would push the final ">" out.
  const std::string atEdge = std::string(kFileFormatPrefix - declaration.size(), ' ') + declaration;
  EXPECT_EQ(said(fileFormat(atEdge)), "encoding GBK");
}

std::string firstBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kFileFormatPrefix, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the prefix makes read() fail, yet gcount() still tells how many bytes
  // came. Without this cut the rest would stay as NUL bytes and be judged as content.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Real workbooks saved by spreadsheet programs: one declares ISO-8859-1, every other one is
// UTF-8 (some with a byte-order mark, a single-quoted declaration or white space before it).
TEST(FileFormat, CorpusFiles) {
  const fs::path corpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "spreadsheetml";
  const std::map<std::string, std::string> named = {
      {"phpspreadsheet/excel2003.iso8859-1.xml", "encoding iso-8859-1"},
      {"phpspreadsheet/issue.2157.small.xml", "xml"},
      {"roo-xls/excel2003_namespace.xml", "xml"},
      {"sheetjs-test_files/artifacts__wps__write.xml", "xml"},
  };
  // The named files are looked for before the folder is walked, since the directory iterator
  // throws on a folder that does not exist.
  for (const auto& [relative, kind] : named) {
    if (fs::is_regular_file(corpus / relative)) continue;
    const std::string why = "corpus file missing: " + (corpus / relative).string();
    if (std::getenv("CI") != nullptr) FAIL() << why;
    GTEST_SKIP() << why << " (with CI set this fails)";
  }
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "README.md" || name == "LICENSE") continue;
    // generic_string() writes forward slashes on every platform, as the keys of the map do.
    const std::string relative = fs::relative(entry.path(), corpus).generic_string();
    const auto it = named.find(relative);
    EXPECT_EQ(said(fileFormat(firstBytes(entry.path()))), it == named.end() ? "xml" : it->second) << relative;
    ++seen;
  }
  EXPECT_GE(seen, named.size());
}

}  // namespace
}  // namespace langexport
