/*
 * Writes a group's coverage either as a line of text or as a line of JSON. Both forms read
 * `withText` at the index of each language, so it must have at least as many entries as
 * `languages`.
 */
#include "check/coverage_format.h"

#include "check/json_lines.h"
#include "text/escape.h"

namespace langexport {

std::string formatCoverageLine(const GroupCoverage& coverage) {
  // Gives a line such as "Items: TableA, TableB: en 95/100, ja 80/100", the second number being
  // the group's keys.
  std::string out = escaped(coverage.sheet, EscapeMode::ReportLine);
  out += ": ";
  for (std::size_t k = 0; k < coverage.tables.size(); ++k) {
    if (k > 0) out += ", ";
    appendEscaped(out, coverage.tables[k], EscapeMode::ReportLine);
  }
  out += ": ";
  for (std::size_t k = 0; k < coverage.languages.size(); ++k) {
    if (k > 0) out += ", ";
    appendEscaped(out, coverage.languages[k], EscapeMode::ReportLine);
    out.append(" ").append(std::to_string(coverage.withText[k])).append("/").append(std::to_string(coverage.keys));
  }
  out += '\n';
  return out;
}

std::string formatCoverageJson(const GroupCoverage& coverage) {
  JsonObject inner;
  addString(inner, "file", coverage.file);
  addString(inner, "sheet", coverage.sheet);
  std::string tables = "[";
  for (const std::string& table : coverage.tables) {
    // The opening bracket counts as one character, so a larger size means an element is already
    // there. An empty list comes out as "[]".
    if (tables.size() > 1) tables += ',';
    appendQuoted(tables, table, EscapeMode::JsonString);
  }
  addJson(inner, "tables", tables + "]");
  std::string languages = "[";
  for (std::size_t k = 0; k < coverage.languages.size(); ++k) {
    if (languages.size() > 1) languages += ',';
    JsonObject language;
    addString(language, "language", coverage.languages[k]);
    addInteger(language, "withText", coverage.withText[k]);
    addInteger(language, "keys", coverage.keys);
    languages += jsonValue(language);
  }
  addJson(inner, "languages", languages + "]");
  JsonObject outer;
  addJson(outer, "coverage", jsonValue(inner));
  return jsonLine(outer);
}

}  // namespace langexport
