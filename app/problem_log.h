#pragma once
// Problem reports: every one goes to standard output and makes the run end with
// exit status 1.
#include <string_view>

namespace langexport {

// The run's record of what it reported.
struct ProblemLog {
  int count = 0;
};

// Prints `text` as given (the caller supplies any line end) and counts it.
void reportProblem(ProblemLog& log, std::string_view text);

int exitStatus(const ProblemLog& log);

}  // namespace langexport
