#pragma once
// `langexport check`: the check's findings on standard output, then their counts.

#include "app/command_line.h"
#include "app/startup.h"

namespace langexport {

// The form asked for; else github where GITHUB_ACTIONS is "true" (inside GitHub Actions), else text.
ReportForm chosenReportForm(const CommandLine& line);

// Returns the exit status: 1 when any finding is an error, else 0.
int runCheck(const CommandLine& line, const Startup& startup);

}  // namespace langexport
