#pragma once
// Watching the project folder: export once, then again after every burst of changes that
// matter, until interrupted. Everything the loop touches comes through hooks, so that tests
// can drive it with a fake clock and fake changes.
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/watch_status.h"
#include "platform/change_watch.h"
#include "platform/clock.h"

namespace langexport {

struct WatchHooks {
  // One export. It asks `interruptRequested` (the loop's own hook, passed in) between tables,
  // or as often as it likes: once true, it abandons the export (every table keeps its old
  // text) and says so in its summary, unless it had begun to replace tables.
  std::function<RunSummary(const std::function<bool()>& interruptRequested)> runOnce;
  // After each export and its result line (may be empty): e.g. what a check finds new.
  std::function<void()> afterExport;
  // Prints one status line (it ends in a line feed).
  std::function<void(std::string_view line)> printLine;
  // The change source: waits up to the given milliseconds, as waitForChanges does.
  std::function<ChangeBatch(int timeoutMilliseconds)> waitForChanges;
  std::function<bool()> interruptRequested;
  std::function<std::int64_t()> monotonicNanoseconds;
  std::function<LocalTime()> localNow;
  // The language of the status lines.
  MessageLanguage language = MessageLanguage::English;
  // How long one wait lasts while nothing is pending; only bounds how often the loop looks
  // at the interrupt flag when the change source cannot wake on it.
  int idleWaitMilliseconds = 1000;
};

// Exports at once, then after each quiet interval (300 ms) that follows changes counted by
// startsRun; changes during an export lead to one more after it. Returns 0 when interrupted:
// at once between exports, after the current one (which cuts itself short) during one.
int runWatch(const WatchHooks& hooks);

// The trees a project folder's watch needs: "策划脚本" with its sub-folders, and the
// folder of the workbook list, "工具库文件", without its sub-folders (the tables go there).
WatchOptions projectWatchOptions();

// Hooks on the real system: the given watch, the platform's interrupt flag and clocks, and
// status lines on standard error.
WatchHooks systemWatchHooks(ChangeWatch& watch,
                            std::function<RunSummary(const std::function<bool()>& interruptRequested)> runOnce);

}  // namespace langexport
