/*
 * Detects changes by comparing successive snapshots of the watched folders. startPolling takes the
 * snapshot that serves as the first baseline; waitByPolling rescans whenever the interval has
 * elapsed, has compareScans list the differences, and makes the new snapshot the baseline. This
 * state lives in the caller's PollingWatch, so startPolling must come first, and the scan schedule
 * carries over from one wait to the next.
 */
#include "platform/change_polling.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "platform/interrupt.h"

namespace langexport {
namespace {

namespace fs = std::filesystem;

// Going through char8_t makes the library read the bytes as UTF-8, whatever the system's narrow
// encoding is.
fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string utf8Text(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

void scanEntry(const fs::directory_entry& entry, const std::string& relative, TreeScan& out) {
  std::error_code error;
  ScannedEntry seen;
  seen.folder = entry.is_directory(error);
  if (!seen.folder) {
    seen.size = entry.file_size(error);
    // A failed file_size returns the largest uintmax_t, and a failed last_write_time the fixed
    // minimum time, so a file that stays unreadable compares equal from scan to scan.
    if (error) seen.size = 0;
    seen.modified = static_cast<std::int64_t>(entry.last_write_time(error).time_since_epoch().count());
  }
  out[relative] = seen;
}

void scanTree(const std::string& root, const WatchedTree& tree, TreeScan& out) {
  std::error_code error;
  const fs::path top = utf8Path(root) / utf8Path(tree.path);
  // A missing tree adds nothing; its earlier paths then come out of compareScans as removed.
  if (!fs::is_directory(top, error)) return;
  out[tree.path] = ScannedEntry{0, 0, true};
  const auto options = fs::directory_options::skip_permission_denied;
  if (tree.recursive) {
    for (fs::recursive_directory_iterator it(top, options, error), end; !error && it != end; it.increment(error)) {
      scanEntry(*it, tree.path + "/" + utf8Text(it->path().lexically_relative(top)), out);
    }
  } else {
    for (fs::directory_iterator it(top, options, error), end; !error && it != end; it.increment(error)) {
      scanEntry(*it, tree.path + "/" + utf8Text(it->path().filename()), out);
    }
  }
}

}  // namespace

TreeScan scanTrees(const std::string& root, const std::vector<WatchedTree>& trees) {
  TreeScan scan;
  for (const WatchedTree& tree : trees) scanTree(root, tree, scan);
  return scan;
}

// A renamed file shows up as its new path created and its old path removed. Creations and writes
// come first, then removals, each group in path order.
void compareScans(const TreeScan& before, const TreeScan& after, std::vector<Change>& out) {
  for (const auto& [path, entry] : after) {
    const auto old = before.find(path);
    if (old == before.end()) {
      appendChange(out, path, ChangeKind::Created);
    } else if (!entry.folder && !(old->second == entry)) {
      appendChange(out, path, ChangeKind::Written);
    }
  }
  for (const auto& [path, entry] : before) {
    if (after.find(path) == after.end()) appendChange(out, path, ChangeKind::Removed);
  }
}

void appendChange(std::vector<Change>& out, std::string path, ChangeKind kind) {
  // Only the last element is compared: writes to A, A become one change, while A, B, A stay three.
  if (!out.empty() && out.back().path == path && out.back().kind == kind) return;
  out.push_back(Change{std::move(path), kind});
}

void startPolling(PollingWatch& watch, const std::string& root, const std::vector<WatchedTree>& trees,
                  int intervalMilliseconds) {
  watch.root = root;
  watch.trees = trees;
  watch.intervalNanoseconds = std::int64_t{std::max(intervalMilliseconds, 1)} * 1'000'000;
  watch.last = scanTrees(root, trees);
  watch.nextScanAt = monotonicNanoseconds() + watch.intervalNanoseconds;
}

void waitByPolling(PollingWatch& watch, int timeoutMilliseconds, ChangeBatch& out) {
  const std::int64_t deadline = monotonicNanoseconds() + std::int64_t{std::max(timeoutMilliseconds, 0)} * 1'000'000;
  for (;;) {
    if (interruptRequested()) {
      out.interrupted = true;
      return;
    }
    std::int64_t now = monotonicNanoseconds();
    if (now >= watch.nextScanAt) {
      TreeScan scan = scanTrees(watch.root, watch.trees);
      compareScans(watch.last, scan, out.changes);
      watch.last = std::move(scan);
      // Counted from the end of the scan, so that a slow scan never runs back to back.
      now = monotonicNanoseconds();
      watch.nextScanAt = now + watch.intervalNanoseconds;
      if (!out.changes.empty()) return;
    }
    if (now >= deadline) return;
    // Both moments lie ahead here, so the wait is positive: with 200 ms left and the next scan due
    // in 500 ms, it sleeps 200 ms and the loop then returns without scanning.
    const std::int64_t until = std::min(deadline, watch.nextScanAt) - now;
    // Rounded up, so that a wait never ends just short of the moment it waits for.
    if (sleepUnlessInterrupted(static_cast<int>((until + 999'999) / 1'000'000))) {
      out.interrupted = true;
      return;
    }
  }
}

}  // namespace langexport
