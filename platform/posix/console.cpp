#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace langexport {

namespace {

int descriptor(ConsoleStream stream) { return stream == ConsoleStream::Out ? STDOUT_FILENO : STDERR_FILENO; }

}  // namespace

void writeConsole(ConsoleStream stream, std::string_view text) {
  int fd = descriptor(stream);
  // Straight to the descriptor: no buffer, so both streams interleave in print order.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed console is nothing the run can mend
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool isInteractiveConsole(ConsoleStream stream) { return ::isatty(descriptor(stream)) == 1; }

void writeConsoleColoured(ConsoleStream stream, ConsoleColour colour, std::string_view text) {
  if (!isInteractiveConsole(stream)) {
    writeConsole(stream, text);
    return;
  }
  // One write for colour, text and reset, so the other stream cannot land in between; the
  // reset comes before the line end, so that the next line starts in the console's own colours.
  const bool ended = text.ends_with('\n');
  std::string framed(colour == ConsoleColour::Red ? "\x1b[31m" : "\x1b[33m");
  framed.append(ended ? text.substr(0, text.size() - 1) : text);
  framed.append("\x1b[0m");
  if (ended) framed.push_back('\n');
  writeConsole(stream, framed);
}

}  // namespace langexport
