#include "app/problem_log.h"

#include "platform/console.h"

namespace langexport {

void reportProblem(ProblemLog& log, std::string_view text) {
  writeConsole(ConsoleStream::Out, text);
  ++log.count;
}

int exitStatus(const ProblemLog& log) { return log.count == 0 ? 0 : 1; }

}  // namespace langexport
