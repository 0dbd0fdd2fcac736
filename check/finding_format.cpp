/*
 * Turns findings and their totals into report lines, as text for a reader or as JSON objects for a
 * program. Both forms read a finding's place from the same fields by the same tests; the text form
 * joins the parts into one location, while JSON gives each part its own member. The functions keep
 * no state and write nothing out, so the order of the lines, with the counts last, is up to the
 * caller.
 */
#include "check/finding_format.h"

#include "workbook/cell_address.h"
#include "check/json_lines.h"
#include "text/escape.h"

namespace langexport {

const char* severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

namespace {

bool hasCell(const Finding& f) { return f.hasSheet && f.row > 0 && f.column >= 0; }

}  // namespace

std::string formatLocation(const Finding& finding) {
  std::string out = escaped(finding.file, EscapeMode::ReportLine);
  if (finding.line > 0) {
    out += ':';
    out += std::to_string(finding.line);
  }
  if (!finding.hasSheet) return out;
  out += ':';
  appendEscaped(out, finding.sheet, EscapeMode::ReportLine);
  const std::string row = std::to_string(finding.row);
  // This also runs with column -1 when the finding names no column; the result is then left
  // unused.
  const std::string column = columnLetters(finding.column);
  // The cell test must come first: row 15 with column 0 gives "!A15", where the next test, which
  // looks at the row alone, would give "!15:15". With neither row nor column the location ends at
  // the sheet name.
  if (hasCell(finding)) {
    out += '!' + column + row;
  } else if (finding.row > 0) {
    out += '!' + row + ':' + row;
  } else if (finding.column >= 0) {
    out += '!' + column + ':' + column;
  }
  return out;
}

std::string formatFindingLine(const Finding& finding) {
  std::string out = formatLocation(finding);
  out += ": ";
  out += severityName(finding.severity);
  out += ": ";
  appendEscaped(out, finding.message, EscapeMode::ReportLine);
  out += '\n';
  return out;
}

namespace {

// Only 1 is singular, so 0 gives "0 errors". It can only add an "s", so the noun must have a
// regular plural.
std::string counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string formatSummaryLine(MessageLanguage language, std::int64_t errors, std::int64_t warnings) {
  if (language == MessageLanguage::Chinese) {
    return std::to_string(errors) + " 个错误，" + std::to_string(warnings) + " 个警告\n";
  }
  return counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

namespace {

std::string relatedJson(const std::vector<RelatedCell>& related) {
  std::string out = "[";
  for (const RelatedCell& cell : related) {
    // The opening bracket alone has size 1, so a larger size means an object already stands there
    // and needs a comma after it.
    if (out.size() > 1) out += ',';
    JsonObject object;
    addString(object, "file", cell.file);
    addString(object, "sheet", cell.sheet);
    addString(object, "cell", cellAddress(cell.column, cell.row));
    out += jsonValue(object);
  }
  return out + "]";
}

}  // namespace

std::string formatFindingJson(const Finding& finding) {
  JsonObject object;
  addString(object, "severity", severityName(finding.severity));
  addString(object, "code", finding.code);
  addString(object, "message", finding.message);
  addString(object, "file", finding.file);
  if (finding.hasSheet) addString(object, "sheet", finding.sheet);
  if (finding.hasSheet && finding.row > 0) addInteger(object, "row", finding.row);
  if (finding.hasSheet && finding.column >= 0) addString(object, "column", columnLetters(finding.column));
  // Row 15 with column 0 gives row 15, column "A" and cell "A15"; a whole row gives the row alone.
  if (hasCell(finding)) addString(object, "cell", cellAddress(finding.column, finding.row));
  if (finding.line > 0) addInteger(object, "line", finding.line);
  if (!finding.related.empty()) addJson(object, "related", relatedJson(finding.related));
  return jsonLine(object);
}

std::string formatSummaryJson(std::int64_t errors, std::int64_t warnings) {
  JsonObject object;
  addInteger(object, "errors", errors);
  addInteger(object, "warnings", warnings);
  return jsonLine(object);
}

}  // namespace langexport
