#include "check/table_clashes.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "rules/table_path.h"

namespace langexport {

std::string tableFileForm(std::string_view table) {
  std::string form;
  std::string component;
  const auto endComponent = [&] {
    while (!component.empty() && (component.back() == '.' || component.back() == ' ')) component.pop_back();
    if (!component.empty()) form.append(form.empty() ? "" : "/").append(component);
    component.clear();
  };
  for (const char c : table) {
    if (c == '/' || c == '\\') {
      endComponent();
    } else {
      component.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  endComponent();
  return form;
}

std::vector<TableNameClash> tableNameClashes(const std::vector<std::string_view>& tables) {
  // The names of one form in the order first met, each with the row where it was.
  struct Spelling {
    std::string_view table;
    std::size_t firstRow;
  };
  // A name's form, and how far along its spellings the name was reported: the earliest
  // unreported spelling is taken each time and spellings are only added at the end, so those
  // reported with a name are always the ones before `next` (less the name itself).
  struct Name {
    std::size_t form = 0;
    std::size_t next = 0;
  };
  std::vector<std::vector<Spelling>> spellingsOf;
  std::unordered_map<std::string, std::size_t> formIndex;
  std::unordered_map<std::string_view, Name> names;
  std::vector<TableNameClash> clashes;
  for (std::size_t row = 0; row < tables.size(); ++row) {
    const std::string_view table = tables[row];
    if (!tableNameStaysInside(table)) continue;
    const auto [named, firstTime] = names.try_emplace(table);
    Name& name = named->second;
    if (firstTime) {
      const auto form = formIndex.try_emplace(tableFileForm(table), spellingsOf.size());
      if (form.second) spellingsOf.emplace_back();
      name.form = form.first->second;
    }
    std::vector<Spelling>& spellings = spellingsOf[name.form];
    while (name.next < spellings.size() && spellings[name.next].table == table) ++name.next;
    if (name.next < spellings.size()) clashes.push_back(TableNameClash{row, spellings[name.next++].firstRow});
    if (firstTime) spellings.push_back(Spelling{table, row});
  }
  return clashes;
}

std::vector<TableNameClash> tableNameClashesPlain(const std::vector<std::string_view>& tables) {
  std::set<std::pair<std::string_view, std::string_view>> reported;
  std::vector<TableNameClash> clashes;
  for (std::size_t row = 0; row < tables.size(); ++row) {
    if (!tableNameStaysInside(tables[row])) continue;
    for (std::size_t earlier = 0; earlier < row; ++earlier) {
      if (tables[earlier] == tables[row] || !tableNameStaysInside(tables[earlier]) ||
          tableFileForm(tables[earlier]) != tableFileForm(tables[row])) {
        continue;
      }
      if (!reported.emplace(tables[earlier], tables[row]).second) continue;
      clashes.push_back(TableNameClash{row, earlier});
      break;
    }
  }
  return clashes;
}

}  // namespace langexport
