#include "platform/console_window.h"

#include <windows.h>

namespace langexport {
namespace {

bool isConsole(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  facts.isWindows = true;
  // Only the count matters: 1 means Explorer made the window for this process alone.
  DWORD processes[2] = {0, 0};
  facts.processesSharingConsole = static_cast<int>(::GetConsoleProcessList(processes, 2));
  facts.stdinIsConsole = isConsole(STD_INPUT_HANDLE);
  facts.stdoutIsConsole = isConsole(STD_OUTPUT_HANDLE);
  facts.stderrIsConsole = isConsole(STD_ERROR_HANDLE);
  return facts;
}

void waitForKeyPress() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  // Keys pressed during the run would end the wait at once, unread.
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    // A key going down counts; its release, mouse moves and window resizes do not.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace langexport
