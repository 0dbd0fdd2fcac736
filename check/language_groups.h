#pragma once
// The language groups of one worksheet: its mappings' value columns that hold one text in
// several languages. Mappings of the same key header whose value headers name a language
// with the same stem form a group ("名称_cn", "名称_en"); "描述_cn" and "描述_en" another.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/mapping_table.h"

namespace langexport {

struct GroupedMapping {
  std::size_t mapping = 0;   // its place among the worksheet's mappings
  std::size_t language = 0;  // its place in kLanguages
};

struct LanguageGroup {
  std::string keyHeader;
  std::string stem;                     // folded, as languageHeader gives it
  std::vector<GroupedMapping> members;  // in mapping order
};

// The groups of a worksheet's mappings, in the order of their first mapping. `declared` holds,
// for each mapping, the language its declaration names, if any (empty: none declared); it
// decides over the header, whose stem still groups it (a header the table does not know
// joins the bare names). A mapping whose header names no language and that declares none is
// in no group; a group may have one member.
std::vector<LanguageGroup> languageGroups(const std::vector<SheetMapping>& mappings,
                                          const std::vector<std::optional<std::size_t>>& declared);

}  // namespace langexport
