#include "app/key_press.h"

#include "platform/console.h"

namespace langexport {

bool shouldWaitForKeyPress(const ConsoleFacts& facts) {
  // A console shared with cmd, PowerShell or a .bat stays open after the run; so does
  // any run whose streams go elsewhere, and a pipe must never block on a key.
  return facts.isWindows && facts.processesSharingConsole == 1 && facts.stdinIsConsole &&
         facts.stdoutIsConsole && facts.stderrIsConsole;
}

std::string_view keyPressPrompt(MessageLanguage language) {
  return language == MessageLanguage::Chinese ? "按任意键关闭窗口……\n" : "Press any key to close this window...\n";
}

void waitForKeyPressIfWindowCloses(MessageLanguage language) {
  if (!shouldWaitForKeyPress(consoleFacts())) return;
  writeConsole(ConsoleStream::Err, keyPressPrompt(language));
  waitForKeyPress();
}

}  // namespace langexport
