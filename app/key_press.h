#pragma once
// The end of a run started by double-click: Windows closes a console window made for
// one program as soon as it ends, so the run waits for a key before it goes.
#include <string_view>

#include "platform/console_window.h"
#include "platform/language.h"

namespace langexport {

// True only on Windows, when this process alone uses the console and all three standard
// streams are that console (not a script's pipe, not redirected).
bool shouldWaitForKeyPress(const ConsoleFacts& facts);

// The one line asking for a key, with its line end.
std::string_view keyPressPrompt(MessageLanguage language);

// Writes the prompt to standard error and waits, when shouldWaitForKeyPress holds for this process.
void waitForKeyPressIfWindowCloses(MessageLanguage language);

}  // namespace langexport
