/*
 * Fills the fields of the shared CheckPass for the stages, mostly by moving or copying an argument
 * into place. Mapping rows, names and key hashes pile up over a run, while the list's text, lines
 * and selection are replaced together. takeKeyCandidates belongs after the last addKeyRows, since
 * it gives up the hashes.
 */
#include "check/check_pass.h"

#include "rules/sheet_layout.h"

namespace langexport {

void startCheckPass(CheckPass& pass, MessageLanguage language, FindingSink sink) {
  pass.language = language;
  pass.sink = std::move(sink);
}

void setMappingFile(CheckPass& pass, std::string_view file) { pass.mappingFile = std::string(file); }

void setMappingSheet(CheckPass& pass, std::string_view sheet) { pass.mappingSheet = std::string(sheet); }

std::size_t addMappingRow(CheckPass& pass, MappingRowPlace place) {
  const std::size_t at = pass.mappingRows.size();
  // Reads the worksheet's name before `place` is moved from on the next line.
  pass.mappingRowsOf[place.sheet].push_back(at);
  pass.mappingRows.push_back(std::move(place));
  return at;
}

void setMappings(CheckPass& pass, MappingTable mappings) { pass.mappings = std::move(mappings); }

void addCoverage(CheckPass& pass, GroupCoverage coverage) { pass.coverage.push_back(std::move(coverage)); }

void setWorkbookList(CheckPass& pass, std::string text, std::set<std::string> selected) {
  pass.listText = std::move(text);
  // Split from the stored text, as `text` was moved from just above.
  pass.listLines = listLines(pass.listText);
  pass.selectedWorkbooks = std::move(selected);
}

void noteSheetNameMet(CheckPass& pass, std::string_view name) {
  // The set tells whether the name is new and the vector keeps the order: A, B, A leaves A, B.
  if (pass.sheetNamesMetSet.emplace(name).second) pass.sheetNamesMet.emplace_back(name);
}

void noteSheetFound(CheckPass& pass, std::string_view name) { pass.sheetsFound.emplace(name); }

void noteSheetUncertain(CheckPass& pass, std::string_view name) { pass.sheetsUncertain.emplace(name); }

void noteTableWritten(CheckPass& pass, std::string_view table) { pass.tablesWritten.emplace(table); }

void addKeyRows(CheckPass& pass, const KeyPlace& place, std::uint64_t tableSeed,
                const std::vector<std::uint64_t>& hashes) {
  pass.keyPlaces.push_back(place);
  pass.keys.beginPlace(tableSeed, static_cast<std::uint32_t>(kFirstDataPosition));
  // A row without a key still passes its 0, which keeps the hashes in step with the rows counted
  // from kFirstDataPosition.
  for (const std::uint64_t hash : hashes) pass.keys.addHashed(hash);
}

DuplicateKeys::Candidates takeKeyCandidates(CheckPass& pass) {
  DuplicateKeys::Candidates candidates = pass.keys.candidates();
  pass.keys.dropHashes();
  return candidates;
}

}  // namespace langexport
