#pragma once
// A language group's coverage as the report shows it, after the findings and before the
// counts: `<sheet>: <table>, <table>: 中文 412/412, English 409/412` (keys with text / keys),
// the same in every language; or in JSON Lines {"coverage": {...}}, with no severity.
// Each function returns one line, its line feed included; texts escaped as findings' are.
#include <string>

#include "check/coverage.h"

namespace langexport {

std::string formatCoverageLine(const GroupCoverage& coverage);

// {"coverage":{"file","sheet","tables":[...],"languages":[{"language","withText","keys"}...]}}
std::string formatCoverageJson(const GroupCoverage& coverage);

}  // namespace langexport
