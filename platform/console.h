#pragma once
// The two console streams. Text is UTF-8; it reaches the stream at once, unbuffered,
// converted only where the stream is an interactive console that needs another form.
#include <string_view>

namespace langexport {

enum class ConsoleStream { Out, Err };

void writeConsole(ConsoleStream stream, std::string_view text);

}  // namespace langexport
