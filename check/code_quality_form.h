#pragma once
// The check's report as GitLab Code Quality JSON: an array of issues, written as findings come
// (the caller writes "[\n", the issues with ",\n" between them, then "\n]\n").
#include <string>
#include <string_view>

#include "check/finding.h"

namespace langexport {

// One issue on one line, without its line feed: the message as description, the code as
// check name, `fingerprint` (check/fingerprint.h), major for an error and minor for a warning,
// and the location: `path` (the file as the repository names it) from the list line or the
// XML line of the cell, else line 1.
std::string codeQualityIssue(const Finding& finding, std::string_view fingerprint, std::string_view path);

}  // namespace langexport
