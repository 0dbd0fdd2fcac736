/*
 * Exports once, then waits for file changes and exports again when they have gone quiet, until an
 * interrupt ends the loop. runWatch owns the timer and the list of changed paths, and exportOnce
 * does one export with its closing status line. Clock, changes and output are reached through the
 * hooks that systemWatchHooks binds to the platform; it leaves afterExport and language for the
 * caller to set.
 */
#include "app/watch_loop.h"

#include <string>
#include <utility>
#include <vector>

#include "app/watch_paths.h"
#include "app/watch_quiet.h"
#include "config/paths.h"
#include "platform/console.h"
#include "platform/interrupt.h"

namespace langexport {
namespace {

void exportOnce(const WatchHooks& hooks) {
  const std::int64_t start = hooks.monotonicNanoseconds();
  const RunSummary summary = hooks.runOnce(hooks.interruptRequested);
  if (summary.abandoned) {
    hooks.printLine(abandonedLine(hooks.language, hooks.localNow()));
    return;
  }
  hooks.printLine(resultLine(hooks.language, hooks.localNow(), summary, hooks.monotonicNanoseconds() - start));
  // An interrupted export that was not abandoned still gets its result line, but the follow-up is
  // skipped so that the loop can end sooner.
  if (hooks.afterExport && !hooks.interruptRequested()) hooks.afterExport();
}

}  // namespace

int runWatch(const WatchHooks& hooks) {
  if (hooks.interruptRequested()) return 0;
  hooks.printLine(firstRunLine(hooks.language, hooks.localNow()));
  exportOnce(hooks);

  QuietTimer timer;
  std::vector<std::string> changedPaths;
  for (;;) {
    if (hooks.interruptRequested()) return 0;
    const int wait = waitMilliseconds(timer, hooks.monotonicNanoseconds(), hooks.idleWaitMilliseconds);
    const ChangeBatch batch = hooks.waitForChanges(wait);
    if (!batch.notice.empty()) hooks.printLine(noticeLine(hooks.localNow(), batch.notice));
    // Tested before the batch is read, so changes that arrive together with an interrupt start no
    // export.
    if (batch.interrupted || hooks.interruptRequested()) return 0;

    // One reading serves the whole batch and the test below. With the 300 ms interval, changes
    // seen at 0 and 200 ms make a run due at 500 ms, not at 300.
    const std::int64_t now = hooks.monotonicNanoseconds();
    for (const Change& change : batch.changes) {
      if (!startsRun(change.path)) continue;
      noteChange(timer, now);
      noteChangedPath(changedPaths, change.path);
    }
    if (!runDue(timer, now)) continue;
    // Must come before the export: clearing the flag afterwards would be harmless only if no
    // change were noted in between, and the paths are emptied here too, so the next line names
    // only later changes.
    noteRunStarted(timer);
    hooks.printLine(changeLine(hooks.language, hooks.localNow(), changedPaths));
    changedPaths.clear();
    exportOnce(hooks);
  }
}

WatchOptions projectWatchOptions() {
  WatchOptions options;
  options.trees = {WatchedTree{std::string(kDesignTree), true}, WatchedTree{std::string(kToolTree), false}};
  return options;
}

WatchHooks systemWatchHooks(ChangeWatch& watch,
                            std::function<RunSummary(const std::function<bool()>& interruptRequested)> runOnce) {
  WatchHooks hooks;
  hooks.runOnce = std::move(runOnce);
  hooks.printLine = [](std::string_view line) { writeConsole(ConsoleStream::Err, line); };
  // The hook keeps a reference, so the watch must outlive the returned hooks.
  hooks.waitForChanges = [&watch](int timeoutMilliseconds) { return waitForChanges(watch, timeoutMilliseconds); };
  hooks.interruptRequested = [] { return interruptRequested(); };
  hooks.monotonicNanoseconds = [] { return monotonicNanoseconds(); };
  hooks.localNow = [] { return localNow(); };
  return hooks;
}

}  // namespace langexport
