#pragma once
// What the run knows about the console window it writes to, for deciding whether
// the window would vanish at the end of the run before anything could be read.
namespace langexport {

struct ConsoleFacts {
  bool isWindows = false;
  int processesSharingConsole = 0;  // 1: the window was made for this run alone; 0: unknown or none
  bool stdinIsConsole = false;
  bool stdoutIsConsole = false;
  bool stderrIsConsole = false;
};

// The facts for this process (POSIX: isWindows false, no process count).
ConsoleFacts consoleFacts();

// Blocks until a key is pressed on the console; returns at once without a console to read.
void waitForKeyPress();

}  // namespace langexport
