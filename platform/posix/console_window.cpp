#include "platform/console_window.h"

#include <unistd.h>

namespace langexport {

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  // A terminal window outlives the programs run in it, so there is nothing to wait for.
  facts.isWindows = false;
  facts.stdinIsConsole = ::isatty(STDIN_FILENO) == 1;
  facts.stdoutIsConsole = ::isatty(STDOUT_FILENO) == 1;
  facts.stderrIsConsole = ::isatty(STDERR_FILENO) == 1;
  return facts;
}

void waitForKeyPress() {
  // Never needed on POSIX (see consoleFacts); a line read keeps it harmless if called.
  if (::isatty(STDIN_FILENO) != 1) return;
  char c = 0;
  while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
  }
}

}  // namespace langexport
