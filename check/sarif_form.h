#pragma once
// The check's report as SARIF 2.1.0, the form code-scanning services read: one run, whose
// rules are the finding kinds (check/finding_kinds.h) and whose results are the findings.
// It is written in pieces as findings come, so nothing is held: sarifStart, then each
// result (sarifResult, the caller putting ",\n" between them), then sarifEnd.
#include <string>
#include <string_view>

#include "check/finding.h"
#include "platform/language.h"

namespace langexport {

// The log up to the opening of the results, its line feed included: the tool (`version` its
// version) with one rule per finding kind (id the code, the one-line summary in `language`,
// the kind's severity as its level), and PROJECTROOT, the project folder, that every
// result's file is relative to.
std::string sarifStart(MessageLanguage language, std::string_view version);

// One result, on one line without its line feed: rule id and index, level, message, the
// file (a relative, percent-encoded URI under PROJECTROOT) with the line where there is one,
// the worksheet and cell as a logical location, and `fingerprint` (check/fingerprint.h).
std::string sarifResult(const Finding& finding, std::string_view fingerprint);

// The rest of the log after the last result, its line feed included. `runProperties` are
// the members of the run's property bag ("\"errors\":1,..."), written as they are.
std::string sarifEnd(std::string_view runProperties);

// A project path as a relative URI: "/" kept, each byte outside RFC 3986's unreserved
// characters as %XX (so UTF-8 names come out percent-encoded).
std::string relativeUri(std::string_view path);

}  // namespace langexport
