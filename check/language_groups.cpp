/*
 * Sorts a worksheet's mappings into language groups in one pass: each is looked up by key header
 * and stem, and opens a new group at the end when none fits.
 */
#include "check/language_groups.h"

#include "check/language_columns.h"

namespace langexport {

std::vector<LanguageGroup> languageGroups(const std::vector<SheetMapping>& mappings,
                                          const std::vector<std::optional<std::size_t>>& declared) {
  std::vector<LanguageGroup> groups;
  for (std::size_t k = 0; k < mappings.size(); ++k) {
    const std::optional<LanguageHeader> header = languageHeader(mappings[k].valueHeader);
    // `declared` may be shorter than `mappings`; what lies past its end declares nothing.
    const std::optional<std::size_t> said = k < declared.size() ? declared[k] : std::nullopt;
    if (!header && !said) continue;
    const std::size_t language = said ? *said : header->language;
    const std::string stem = header ? header->stem : std::string();
    // Looked up anew for each mapping, as emplace_back may move the groups.
    LanguageGroup* group = nullptr;
    for (LanguageGroup& g : groups) {
      if (g.keyHeader == mappings[k].keyHeader && g.stem == stem) group = &g;
    }
    if (group == nullptr) group = &groups.emplace_back(LanguageGroup{mappings[k].keyHeader, stem, {}});
    group->members.push_back(GroupedMapping{k, language});
  }
  return groups;
}

}  // namespace langexport
