/*
 * Checks how column headers are recognised as languages and split into a language and a stem. The
 * tests walk the kLanguages table itself, so a new name is covered in the bare and stem forms
 * without a new case, and it must also be added to the designer guide or the guide test fails.
 * Hand-picked headers cover letter case, width and near misses. languageHeader accepts a stem
 * beside the language, while languageNamed takes a whole word.
 */
#include "check/language_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace langexport {
namespace {

// Packs the result into one string for comparison: "en|名称" is a language with a stem, "en|" a bare
// language, and "none" no language column at all.
std::string codeOf(std::string_view header) {
  const auto found = languageHeader(header);
  return found ? std::string(kLanguages[found->language].code) + "|" + found->stem : "none";
}

// Each name and code of the table, bare and in every stem form.
TEST(LanguageColumns, EveryEntryInEveryForm) {
  for (std::size_t k = 0; k < kLanguageCount; ++k) {
    const LanguageEntry& entry = kLanguages[k];
    std::string_view names = entry.names;
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      const std::string name(names.substr(0, bar));
      // The last name has no bar after it. Without the npos check, npos + 1 would wrap to 0,
      // substr would return the same text and the loop wouldn't end.
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
      const std::string code(entry.code);
      EXPECT_EQ(codeOf(name), code + "|") << name;
      // The trailing bytes are U+3000, the full-width space, which must be trimmed like the ASCII
      // spaces in front.
      EXPECT_EQ(codeOf("  " + name + "\xE3\x80\x80"), code + "|") << name;
      for (const std::string& form : {"名称_" + name, "名称-" + name, "名称 " + name, "名称(" + name + ")",
                                      "名称 (" + name + ")", "名称（" + name + "）", "名称[" + name + "]",
                                      "名称【" + name + "】"}) {
        // The stem comes back without its separator or bracket, and also without the space in "名称
        // (", so that different spellings land in one group.
        EXPECT_EQ(codeOf(form), code + "|名称") << form;
      }
      EXPECT_EQ(languageNamed(name), k) << name;
    }
  }
}

struct Case {
  std::string_view header;
  std::string_view found;
};

TEST(LanguageColumns, CaseWidthSpacesStemsAndOtherHeaders) {
  // The stem is folded to lower case too: "Name_EN" gives "name". Only the language part is split
  // off, so "item-name_jp" keeps its hyphen. The language must come last: "English text" is no
  // language column.
  const std::vector<Case> cases = {
      {"ENGLISH", "en|"},
      {"english", "en|"},
      {"ＥＮ", "en|"},
      {"Ｅｎｇｌｉｓｈ", "en|"},
      {"zh_TW", "zh-Hant|"},
      {"ZH-cn", "zh-Hans|"},
      {"FRANÇAIS", "fr|"},
      {"РУССКИЙ", "ru|"},
      {"English (US)", "en|"},
      {"中文(简体)", "zh-Hans|"},
      {"名称_cn", "zh-Hans|名称"},
      {"名称_EN", "en|名称"},
      {"Name_EN", "en|name"},
      {"desc(cn)", "zh-Hans|desc"},
      {"desc（英文）", "en|desc"},
      {"名称_zh_TW", "zh-Hant|名称"},
      {"item-name_jp", "ja|item-name"},
      {"ui text kr", "ko|ui text"},
      {"  描述_en  ", "en|描述"},
      // Not language columns.
      {"描述", "none"},
      {"id", "none"},
      {"key", "none"},
      {"name", "none"},
      {"English text", "none"},
      {"_en", "none"},
      {"(en)", "en|"},
      {"desc(note)", "none"},
      {"", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(codeOf(c.header), c.found) << c.header;
}

// The designer guide's table lists every language with every name the check knows it by.
TEST(LanguageColumns, TheDesignerGuideListsTheTable) {
  // Read as binary, so line endings reach the search unchanged; the rows built below end in a bare
  // line feed.
  std::ifstream guide(std::string(LANGEXPORT_SOURCE_DIR) + "/docs/designer-guide.zh.md", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
  // A guide that can't be opened reads as empty text. Stopping here gives one clear failure
  // instead of one per language.
  ASSERT_FALSE(text.empty());
  for (const LanguageEntry& entry : kLanguages) {
    // Builds the exact table row, "| `code` | `name`、`name` |", with the names in table order. A
    // different order or spacing in the guide fails as well.
    std::string row = "| `";
    row.append(entry.code).append("` | ");
    std::string_view names = entry.names;
    bool first = true;
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      if (!first) row.append("、");
      row.append("`").append(names.substr(0, bar)).append("`");
      first = false;
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    row.append(" |\n");
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

TEST(LanguageColumns, NamedWordsAreWhole) {
  // Spaces and letter case don't matter, but the word must be the language alone: "名称_en", which
  // languageHeader would split, has no value here.
  EXPECT_EQ(languageNamed(" English "), languageNamed("en"));
  EXPECT_FALSE(languageNamed("source").has_value());
  EXPECT_FALSE(languageNamed("名称_en").has_value());
}

}  // namespace
}  // namespace langexport

#include "check/language_groups.h"

namespace langexport {
namespace {

// Groups by key header and stem; "描述" is never compared with "名称".
TEST(LanguageGroups, ByKeyHeaderAndStem) {
  // Mapping 4, 备注, has no language and appears in no group. Mapping 5 shares the stem 名称 with 0
  // and 1 but has another key header, so it forms its own group.
  const std::vector<SheetMapping> mappings = {
      {"id", "名称_cn", "name_zh"}, {"id", "名称_en", "name_en"}, {"id", "描述_cn", "desc_zh"},
      {"id", "描述_en", "desc_en"}, {"id", "备注", "note"},       {"key", "名称_jp", "name_ja"},
      {"id", "中文", "text_zh"},    {"id", "English", "text_en"}, {"id", "Text", "text_ja"},
  };
  // Runs parallel to `mappings`: an entry declares the language of the mapping at the same index.
  // "Text" at index 8 names no language itself, and the declared "ja" puts it with 中文 and English
  // under the empty stem.
  std::vector<std::optional<std::size_t>> declared(mappings.size());
  declared[8] = languageNamed("ja");
  const std::vector<LanguageGroup> groups = languageGroups(mappings, declared);
  std::string shown;
  for (const LanguageGroup& g : groups) {
    shown.append(g.keyHeader).append("/").append(g.stem).append(":");
    for (const GroupedMapping& m : g.members) {
      shown.append(" ").append(std::to_string(m.mapping)).append(kLanguages[m.language].code);
    }
    shown.append(";");
  }
  // Groups come in the order of their first mapping, and members in mapping order.
  EXPECT_EQ(shown, "id/名称: 0zh-Hans 1en;id/描述: 2zh-Hans 3en;key/名称: 5ja;id/: 6zh-Hans 7en 8ja;");
}

}  // namespace
}  // namespace langexport
