/*
 * Shows each problem in the log's style and counts it; the count alone decides the exit status.
 */
#include "app/problem_log.h"

#include <string>

#include "app/colour_rule.h"
#include "platform/console.h"

namespace langexport {

ReportStyle reportStyleOfConsole() {
  return ReportStyle{colourWantedOn(ConsoleStream::Out), isInteractiveConsole(ConsoleStream::Out)};
}

void reportProblem(ProblemLog& log, std::string_view text) {
  ++log.count;
  // Declared outside the block because text may become a view of it, which must last until the
  // write below.
  std::string ended;
  if ((log.style.interactive || log.style.endEveryLine) && !text.ends_with('\n')) {
    ended = std::string(text) + "\n";
    text = ended;
  }
  if (log.style.colour) {
    writeConsoleColoured(ConsoleStream::Out, ConsoleColour::Red, text);
  } else {
    writeConsole(ConsoleStream::Out, text);
  }
}

int exitStatus(const ProblemLog& log) { return log.count == 0 ? 0 : 1; }

}  // namespace langexport
