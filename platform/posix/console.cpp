#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace langexport {

void writeConsole(ConsoleStream stream, std::string_view text) {
  int fd = stream == ConsoleStream::Out ? STDOUT_FILENO : STDERR_FILENO;
  // Straight to the descriptor: no buffer, so both streams interleave in print order.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed console is nothing the run can mend
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace langexport
