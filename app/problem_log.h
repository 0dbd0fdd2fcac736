#pragma once
// Problem reports: every one goes to standard output and makes the run end with
// exit status 1.
#include <string_view>

namespace langexport {

// How reports are shown, decided once when the run starts.
struct ReportStyle {
  bool colour = false;       // red, on an interactive console unless NO_COLOR is set
  bool interactive = false;  // standard output is an interactive console
  bool endEveryLine = false;  // a report without a line end gets one wherever it goes
};

// The run's record of what it reported.
struct ProblemLog {
  ReportStyle style;
  int count = 0;
};

// The style for this process's standard output.
ReportStyle reportStyleOfConsole();

// Prints `text` as given (the caller supplies any line end) and counts it. On an interactive
// console (or with `endEveryLine`) a report without a line end gets one, so that the prompt
// or the next line does not land after it; redirected output gets the bytes exactly.
void reportProblem(ProblemLog& log, std::string_view text);

int exitStatus(const ProblemLog& log);

}  // namespace langexport
