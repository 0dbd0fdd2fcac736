#pragma once
// The report's two forms: text lines `LOCATION: SEVERITY: MESSAGE` closed by the line
// `N errors, M warnings`, and JSON Lines closed by {"errors":N,"warnings":M}.
// Every function returns exactly one line, its line feed included: texts taken from
// files are escaped (text form: see text_escape.h; JSON form: see json_lines.h).
#include <cstdint>
#include <string>

#include "check/finding.h"

namespace langexport {

// "error" or "warning", in every language.
const char* severityName(Severity severity);

// The location as described in finding.h, escaped for the text form.
std::string formatLocation(const Finding& finding);

std::string formatFindingLine(const Finding& finding);
std::string formatSummaryLine(std::int64_t errors, std::int64_t warnings);

// Members in this order, each only where it applies: severity, code, message, file,
// sheet, row (number), column (letters, e.g. "A"), cell (e.g. "A15"), line (number).
std::string formatFindingJson(const Finding& finding);
std::string formatSummaryJson(std::int64_t errors, std::int64_t warnings);

}  // namespace langexport
