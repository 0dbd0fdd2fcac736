/*
 * Runs one wait over two sources of changes: events gathered by the system's side, or scans
 * through the PollingWatch. The polling flag in WatchCommon selects the source, and startScanning
 * switches it in one direction only, even in the middle of a wait.
 */
#include "platform/change_watch.h"

#include <algorithm>

#include "platform/change_watch_system.h"
#include "platform/clock.h"
#include "platform/interrupt.h"

namespace langexport {

void startScanning(WatchCommon& common, const std::string& reason) {
  // A second call must not take a new baseline, which would swallow the changes since the last
  // scan.
  if (common.polling) return;
  common.polling = true;
  startPolling(common.poller, common.options.root, common.options.trees, common.options.pollIntervalMilliseconds);
  if (reason.empty()) return;
  common.notice = "change notification stopped (" + reason + "); scanning for changes every " +
                  std::to_string(common.options.pollIntervalMilliseconds) + " ms instead";
}

ChangeBatch waitForChanges(ChangeWatch& watch, int timeoutMilliseconds) {
  ChangeWatchState& state = *watch.state;
  WatchCommon& common = commonOf(state);
  ChangeBatch batch;
  const std::int64_t deadline = monotonicNanoseconds() + std::int64_t{std::max(timeoutMilliseconds, 0)} * 1'000'000;
  for (;;) {
    if (interruptRequested()) {
      batch.interrupted = true;
      break;
    }
    if (!common.polling) takeNotified(state, batch);
    const std::int64_t left = std::max<std::int64_t>(deadline - monotonicNanoseconds(), 0);
    // Tested again rather than as an else, since takeNotified may have just started scanning.
    if (common.polling) {
      // Changes taken just before notification stopped are worth a batch of their own.
      if (batch.changes.empty()) waitByPolling(common.poller, static_cast<int>(left / 1'000'000), batch);
      break;
    }
    if (!batch.changes.empty() || left == 0) break;
    // Rounded up, so that a wait never ends just short of the deadline.
    waitForNotified(state, static_cast<int>((left + 999'999) / 1'000'000));
  }
  batch.notice = std::move(common.notice);
  // A moved-from string has unspecified content; clearing it keeps the notice to one batch.
  common.notice.clear();
  return batch;
}

bool isPolling(const ChangeWatch& watch) { return commonOf(*watch.state).polling; }

}  // namespace langexport
