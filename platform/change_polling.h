#pragma once
// The scanning side of the change watch, the same on every system: it compares sizes and
// modification times between two scans of the watched trees.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/change_watch.h"

namespace langexport {

struct ScannedEntry {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // in the file system's own clock ticks
  bool folder = false;
  bool operator==(const ScannedEntry&) const = default;
};

// Relative path -> what the scan saw there; the trees' own folders included.
using TreeScan = std::map<std::string, ScannedEntry>;

// Everything under the trees now; what cannot be read is simply not in the result.
TreeScan scanTrees(const std::string& root, const std::vector<WatchedTree>& trees);

// Appends to `out` what differs between `before` and `after`: new paths, gone paths, files whose size or
// time differs. A folder counts only for being created or removed.
void compareScans(const TreeScan& before, const TreeScan& after, std::vector<Change>& out);

// Appends the change unless it repeats the last one (one save makes many write events).
void appendChange(std::vector<Change>& out, std::string path, ChangeKind kind);

struct PollingWatch {
  std::string root;
  std::vector<WatchedTree> trees;
  std::int64_t intervalNanoseconds = 500'000'000;
  TreeScan last;
  std::int64_t nextScanAt = 0;
};

// Takes the first scan, against which the next one is compared.
void startPolling(PollingWatch& watch, const std::string& root, const std::vector<WatchedTree>& trees,
                  int intervalMilliseconds);

// Scans whenever one is due, until changes turn up, an interrupt arrives or the time is up.
void waitByPolling(PollingWatch& watch, int timeoutMilliseconds, ChangeBatch& out);

}  // namespace langexport
