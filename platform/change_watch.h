#pragma once
// Change notification for a few folder trees of the project folder. Paths handed out are
// relative to the project folder, UTF-8, "/" separated. Where the system cannot notify
// (no support, queue overflow, too many folders, a watched folder gone) the watch falls
// back to scanning sizes and modification times, and says so once through a notice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace langexport {

enum class ChangeKind { Created, Written, Renamed, Removed, Unknown };

struct Change {
  std::string path;  // relative to the project folder, e.g. "策划脚本/界面/界面文本.xml"
  ChangeKind kind = ChangeKind::Unknown;
  bool operator==(const Change&) const = default;
};

struct WatchedTree {
  std::string path;        // relative to the project folder, e.g. "策划脚本"
  bool recursive = false;  // sub-folders too, also those created later
};

struct WatchOptions {
  std::string root = ".";  // the project folder
  std::vector<WatchedTree> trees;
  bool polling = false;                 // scan from the start instead of asking the system
  int pollIntervalMilliseconds = 500;   // between two scans while polling
};

struct ChangeBatch {
  std::vector<Change> changes;  // in arrival order; a repeat of the change before it is left out
  std::string notice;           // once: why the watch now scans instead (no line end)
  bool interrupted = false;     // the wait ended because an interrupt arrived
};

struct ChangeWatchState;  // the platform's handles, or the last scan while polling
struct ChangeWatchStateDeleter {
  void operator()(ChangeWatchState* state) const;
};
struct ChangeWatch {
  std::unique_ptr<ChangeWatchState, ChangeWatchStateDeleter> state;
};

// Starts watching every tree; fails only when a tree cannot be watched at all (e.g. it
// does not exist). Changes from the moment this returns are kept for the next wait.
Status startChangeWatch(const WatchOptions& options, ChangeWatch& out);

// Waits up to `timeoutMilliseconds` (0: just look) for changes, returning as soon as there
// are some, or at once when an interrupt has been requested (see platform/interrupt.h).
ChangeBatch waitForChanges(ChangeWatch& watch, int timeoutMilliseconds);

// Whether the watch scans instead of being notified (forced, or fallen back).
bool isPolling(const ChangeWatch& watch);

}  // namespace langexport
