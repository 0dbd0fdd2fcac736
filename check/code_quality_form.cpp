/*
 * Builds an issue from the inside out: the line number goes into `lines`, that into `location`,
 * and that into the issue.
 */
#include "check/code_quality_form.h"

#include "check/json_lines.h"

namespace langexport {

std::string codeQualityIssue(const Finding& finding, std::string_view fingerprint, std::string_view path) {
  JsonObject issue;
  addString(issue, "description", finding.message);
  addString(issue, "check_name", finding.code);
  addString(issue, "fingerprint", fingerprint);
  addString(issue, "severity", finding.severity == Severity::Error ? "major" : "minor");
  const std::int64_t line = finding.line > 0 ? finding.line : finding.xmlLine;
  JsonObject lines;
  addInteger(lines, "begin", line > 0 ? line : 1);
  JsonObject location;
  addString(location, "path", path);
  addJson(location, "lines", jsonValue(lines));
  addJson(issue, "location", jsonValue(location));
  return jsonValue(issue);
}

}  // namespace langexport
