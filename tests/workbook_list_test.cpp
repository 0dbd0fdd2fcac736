/*
 * Checks how the list of workbooks is read: its bytes are decoded to UTF-8, cut into numbered
 * lines of file and sheet fields, and the files whose sheet has a mapping are gathered in a sorted
 * set. Most tests feed text straight to one of these steps; one runs the whole path on a list file
 * in a temporary project.
 */
#include "rules/workbook_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/project_dir.h"
#include "tests/support/system_reasons.h"

namespace langexport {
namespace {

// Only the sheet names matter to the selection here. "a b" is mapped to show that a space inside a
// name is compared like any other character.
const MappingTable kTable = {{"item", {{"id", "name", "t"}}}, {"skill", {{"id", "desc", "t"}}}, {"a b", {{"k", "v", "t"}}}};

struct Case {
  const char* name;
  std::string content;
  std::set<std::string> selected;
};

TEST(WorkbookList, SelectsFilesOfMappedSheets) {
  // A line is split at its colons and spaces are never trimmed: " item" from "x.xml: item" is not
  // the mapped "item", while "items.xml " is selected with its space. Carriage returns are dropped
  // from the sheet name only, so "it\rem" matches "item" but "\rx.xml" keeps its first byte.
  const std::vector<Case> cases = {
      {"empty list", "", {}},
      {"line feed ends", "items.xml:item\nskills.xml:skill\n", {"items.xml", "skills.xml"}},
      {"carriage return line ends", "items.xml:item\r\nskills.xml:skill\r\n", {"items.xml", "skills.xml"}},
      {"last line without line end", "items.xml:item", {"items.xml"}},
      {"unmapped sheet selects nothing", "items.xml:other\n", {}},
      {"one file for two sheets", "both.xml:item\nboth.xml:skill\n", {"both.xml"}},
      {"third field ignored", "items.xml:item:whatever\n", {"items.xml"}},
      {"no colon skipped", "items.xml item\n\n", {}},
      {"space before colon kept", "items.xml :item\n", {"items.xml "}},
      {"space in sheet name counts", "x.xml: item\ny.xml:a b\n", {"y.xml"}},
      {"carriage return anywhere in sheet name removed", "x.xml:it\rem\n", {"x.xml"}},
      {"carriage return in file name kept", "\rx.xml:item\n", {"\rx.xml"}},
      {"sub-folder names", "sub/x.xml:item\n", {"sub/x.xml"}},
      {"empty file name", ":item\n", {""}},
  };
  for (const Case& c : cases) {
    // A new set for each case keeps one case's files out of the next.
    std::set<std::string> selectedWorkbooks;
    selectFromList(c.content, kTable, selectedWorkbooks);
    EXPECT_EQ(selectedWorkbooks, c.selected) << c.name;
  }
}

TEST(WorkbookList, VisitsInByteOrder) {
  std::set<std::string> selectedWorkbooks;
  selectFromList("b.xml:item\n道具.xml:item\nA.xml:item\na.xml:item\n", kTable, selectedWorkbooks);
  std::vector<std::string> order(selectedWorkbooks.begin(), selectedWorkbooks.end());
  // Strings compare by unsigned bytes: "A" (0x41) comes before "a" (0x61), and the lead byte of a
  // Chinese character, above 0x7F, comes after all ASCII.
  EXPECT_EQ(order, (std::vector<std::string>{"A.xml", "a.xml", "b.xml", "道具.xml"}));
}

TEST(WorkbookList, LinesKeepTheirNumbersAndFields) {
  const std::vector<ListLine> lines = listLines("a.xml:item\r\nno colon\n\nb.xml:x:y");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].number, 1u);
  EXPECT_TRUE(lines[0].fits);
  // The text keeps its carriage return; sheetNameOf is what removes it from the sheet name.
  EXPECT_EQ(lines[0].text, "a.xml:item\r");
  EXPECT_EQ(lines[0].file, "a.xml");
  EXPECT_EQ(sheetNameOf(lines[0].sheetField), "item");
  EXPECT_FALSE(lines[1].fits);
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(lines[3].number, 4u);
  EXPECT_EQ(lines[3].sheetField, "x");
  // Empty text counts as one empty line, not as none.
  EXPECT_EQ(listLines("").size(), 1u);
}

TEST(WorkbookList, ReadsTheListFromTheProject) {
  testing::ProjectDir dir;
  // The list is opened by a path relative to the working directory, so the test must stand in the
  // project folder.
  testing::WorkingDir cd(dir.root());
  ReadBuffer buffer;
  std::set<std::string> selectedWorkbooks;
  ListText list;
  Status missing = selectWorkbooks(kTable, buffer, list, selectedWorkbooks);
  EXPECT_EQ(testing::withPosixReasons(missing.error), "open 工具库文件/LuaConfig.txt: No such file or directory");
  EXPECT_TRUE(selectedWorkbooks.empty());

  // The buffer, list and set from the failed read are used again, so a failure must leave nothing
  // behind that spoils the next read.
  dir.write("工具库文件/LuaConfig.txt", "道具.xml:item\r\n");
  EXPECT_TRUE(selectWorkbooks(kTable, buffer, list, selectedWorkbooks).ok());
  EXPECT_EQ(selectedWorkbooks, (std::set<std::string>{"道具.xml"}));
}

// What Notepad and others save: the lines read alike, or the list is named for what it is.
TEST(WorkbookList, TextInEveryEncodingNotepadSaves) {
  struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string text;        // as UTF-8, when it reads
    std::size_t badLine;     // else the first line that is not UTF-8
    const char* encoding;
  };
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  const std::string utf16le("\xFF\xFE\x53\x90\x77\x51\x68\x88\x2E\x00\x78\x00\x6D\x00\x6C\x00\x3A\x00"
                            "\x53\x90\x77\x51\x0D\x00\x0A\x00\x3D\xD8\x00\xDE\x00\xD8", 32);
  const std::string utf16be("\xFE\xFF\x90\x53\x00\x3A\x00\x78", 8);
  // "\x80" and "c" are separate literals because a hex escape would otherwise take the c as
  // another digit. A lone surrogate becomes the replacement character rather than a bad line.
  const std::vector<EncodingCase> cases = {
      {"plain UTF-8", "道具表.xml:道具\n", "道具表.xml:道具\n", 0, ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBF道具表.xml:道具\n", "道具表.xml:道具\n", 0, ""},
      {"UTF-16 little-endian, a pair and a lone surrogate", utf16le, "道具表.xml:道具\r\n😀\xEF\xBF\xBD", 0, ""},
      {"UTF-16 big-endian", utf16be, "道:x", 0, ""},
      {"GBK on line 2", "a.xml:a\n\xB5\xC0\xBE\xDF.xml:\xB5\xC0\xBE\xDF\n", "", 2, "GBK"},
      {"a stray byte", "a.xml:a\nb\x80" "c\n", "", 2, "an 8-bit code page"},
      {"cut in the middle of a character", "a.xml:\xE9\x81", "", 1, "GBK"},
  };
  for (const EncodingCase& c : cases) {
    ListText list;
    decodeListText(c.bytes, list);
    EXPECT_EQ(list.badLine, c.badLine) << c.name;
    // Line numbers start at 1, so 0 means that the whole list was read; only then is the text
    // compared.
    if (c.badLine == 0) {
      EXPECT_EQ(list.text, c.text) << c.name;
    }
    EXPECT_EQ(list.likelyEncoding, c.encoding) << c.name;
  }
}

}  // namespace
}  // namespace langexport
