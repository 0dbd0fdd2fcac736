#pragma once
// The two console streams. Text is UTF-8; it reaches the stream at once, unbuffered,
// converted only where the stream is an interactive console that needs another form.
#include <string_view>

namespace langexport {

enum class ConsoleStream { Out, Err };

void writeConsole(ConsoleStream stream, std::string_view text);

// Whether the stream is an interactive console (not a file, pipe or closed stream).
bool isInteractiveConsole(ConsoleStream stream);

enum class ConsoleColour { Red, Yellow };

// Writes `text` in the colour, then back to the console's own colours. Only an
// interactive console gets colour; anywhere else the text goes out plain.
void writeConsoleColoured(ConsoleStream stream, ConsoleColour colour, std::string_view text);

}  // namespace langexport
