#pragma once
// The report's two forms: text lines `LOCATION: SEVERITY: MESSAGE` closed by the line
// the counts (`1 error, 2 warnings`; `1 个错误，2 个警告`), and JSON Lines closed by
// {"errors":N,"warnings":M}.
// Every function returns exactly one line, its line feed included: texts taken from
// files are escaped (text/escape.h: ReportLine for the text form, JsonString for JSON).
#include <cstdint>
#include <string>

#include "check/finding.h"
#include "platform/language.h"

namespace langexport {

// "error" or "warning", in every language.
const char* severityName(Severity severity);

// The location as described in finding.h, escaped for the text form.
std::string formatLocation(const Finding& finding);

std::string formatFindingLine(const Finding& finding);
// The counts in the designer's language, each noun singular for one.
std::string formatSummaryLine(MessageLanguage language, std::int64_t errors, std::int64_t warnings);

// Members in this order, each only where it applies: severity, code, message, file,
// sheet, row (number), column (letters, e.g. "A"), cell (e.g. "A15"), line (number),
// related (an array of {"file","sheet","cell"}: the other cells the message names).
std::string formatFindingJson(const Finding& finding);
std::string formatSummaryJson(std::int64_t errors, std::int64_t warnings);

}  // namespace langexport
