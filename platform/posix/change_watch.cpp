#include "platform/change_watch.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/change_watch_system.h"
#include "platform/posix/interrupt_wake.h"

namespace langexport {

struct ChangeWatchState {
  WatchCommon common;
  int notify = -1;                      // the inotify descriptor; -1 while scanning
  std::map<int, std::string> folders;   // watch descriptor -> folder relative to the root
  std::map<int, std::string> treeTops;  // watch descriptor -> tree, for the trees' own folders
};

void ChangeWatchStateDeleter::operator()(ChangeWatchState* state) const {
  if (state->notify >= 0) ::close(state->notify);
  delete state;
}

namespace {

constexpr std::uint32_t kEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::string onDisk(const ChangeWatchState& state, const std::string& relative) {
  return state.common.options.root + "/" + relative;
}

const WatchedTree* treeOf(const ChangeWatchState& state, const std::string& relative) {
  for (const WatchedTree& tree : state.common.options.trees) {
    if (relative == tree.path || relative.starts_with(tree.path + "/")) return &tree;
  }
  return nullptr;
}

// Gives up on notification for good: from here on the trees are scanned.
void fallBackToPolling(ChangeWatchState& state, const std::string& reason) {
  if (state.common.polling) return;
  if (state.notify >= 0) ::close(state.notify);
  state.notify = -1;
  state.folders.clear();
  state.treeTops.clear();
  startScanning(state.common, reason);
}

// Watches one folder: its watch descriptor, or -1 with errno set when the system refuses.
int watchFolder(ChangeWatchState& state, const std::string& relative) {
  const int descriptor = ::inotify_add_watch(state.notify, onDisk(state, relative).c_str(), kEvents);
  // A folder renamed inside the tree keeps its descriptor: the map takes the new name.
  if (descriptor >= 0) state.folders[descriptor] = relative;
  return descriptor;
}

// Watches the folders below `relative` (already watched itself). With `report`, the files and
// folders found count as created: they may have arrived before the watch could see them.
// False when the system refuses for lack of watches; a folder gone meanwhile is no failure.
bool watchBelow(ChangeWatchState& state, const std::string& relative, bool report, std::vector<Change>& out) {
  namespace fs = std::filesystem;
  std::error_code error;
  const auto options = fs::directory_options::skip_permission_denied;
  const fs::path top = onDisk(state, relative);
  for (fs::recursive_directory_iterator it(top, options, error), end; !error && it != end; it.increment(error)) {
    const std::string path = relative + "/" + it->path().lexically_relative(top).generic_string();
    if (report) appendChange(out, path, ChangeKind::Created);
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored) && watchFolder(state, path) < 0 && errno == ENOSPC) {
      return false;
    }
  }
  return true;
}

// Drops the watches of a folder that left (or may have left) the tree, and of all below it.
void forgetFolder(ChangeWatchState& state, const std::string& relative) {
  for (auto it = state.folders.begin(); it != state.folders.end();) {
    if (it->second == relative || it->second.starts_with(relative + "/")) {
      ::inotify_rm_watch(state.notify, it->first);
      it = state.folders.erase(it);
    } else {
      ++it;
    }
  }
}

void onFolderArrived(ChangeWatchState& state, const std::string& path, std::vector<Change>& out) {
  const WatchedTree* tree = treeOf(state, path);
  if (tree == nullptr || !tree->recursive) return;
  if (watchFolder(state, path) < 0) {
    if (errno == ENOSPC) fallBackToPolling(state, "too many folders to watch");
    return;
  }
  if (!watchBelow(state, path, true, out)) fallBackToPolling(state, "too many folders to watch");
}

void handleEvent(ChangeWatchState& state, const inotify_event& event, ChangeBatch& out) {
  if (event.mask & IN_Q_OVERFLOW) {
    fallBackToPolling(state, "too many changes at once");
    // What the lost events said is unknown: the trees themselves count as changed.
    for (const WatchedTree& tree : state.common.options.trees) appendChange(out.changes, tree.path, ChangeKind::Unknown);
    return;
  }
  const auto folder = state.folders.find(event.wd);
  if (folder == state.folders.end()) return;  // a watch already dropped
  const bool isFolder = (event.mask & IN_ISDIR) != 0;
  if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
    // Sub-folders are reported by their parent; only a tree's own folder matters here.
    const auto top = state.treeTops.find(event.wd);
    if (top == state.treeTops.end()) return;
    const std::string tree = top->second;
    appendChange(out.changes, tree, (event.mask & IN_DELETE_SELF) ? ChangeKind::Removed : ChangeKind::Renamed);
    fallBackToPolling(state, tree + " was removed or renamed");
    return;
  }
  if (event.mask & IN_IGNORED) {
    state.folders.erase(folder);
    return;
  }
  if (event.len == 0) return;  // an event on the folder itself, e.g. its time changed
  const std::string path = folder->second + "/" + event.name;
  if (event.mask & IN_CREATE) {
    appendChange(out.changes, path, ChangeKind::Created);
    if (isFolder) onFolderArrived(state, path, out.changes);
  } else if (event.mask & IN_MOVED_TO) {
    appendChange(out.changes, path, ChangeKind::Renamed);
    if (isFolder) onFolderArrived(state, path, out.changes);
  } else if (event.mask & IN_MOVED_FROM) {
    appendChange(out.changes, path, ChangeKind::Renamed);
    if (isFolder) forgetFolder(state, path);
  } else if (event.mask & IN_DELETE) {
    appendChange(out.changes, path, ChangeKind::Removed);
  } else if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)) {
    if (!isFolder) appendChange(out.changes, path, ChangeKind::Written);
  }
}

// Takes every event the system holds now, without waiting.
void readEvents(ChangeWatchState& state, ChangeBatch& out) {
  alignas(inotify_event) char buffer[64 * 1024];
  while (!state.common.polling) {
    const ssize_t length = ::read(state.notify, buffer, sizeof buffer);
    if (length <= 0) {
      if (length < 0 && errno == EINTR) continue;
      if (length < 0 && errno != EAGAIN) fallBackToPolling(state, std::string("read: ") + ::strerror(errno));
      return;
    }
    for (ssize_t at = 0; at < length && !state.common.polling;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      handleEvent(state, *event, out);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

Status watchTrees(ChangeWatchState& state) {
  std::vector<Change> ignored;
  for (const WatchedTree& tree : state.common.options.trees) {
    const int descriptor = watchFolder(state, tree.path);
    if (descriptor < 0) {
      if (errno == ENOSPC) {
        fallBackToPolling(state, "too many folders to watch");
        return Status::success();
      }
      return Status::failure("watch " + tree.path + ": " + ::strerror(errno));
    }
    state.treeTops[descriptor] = tree.path;
    if (tree.recursive && !watchBelow(state, tree.path, false, ignored)) {
      fallBackToPolling(state, "too many folders to watch");
      return Status::success();
    }
  }
  return Status::success();
}

}  // namespace

Status startChangeWatch(const WatchOptions& options, ChangeWatch& out) {
  auto state = std::unique_ptr<ChangeWatchState, ChangeWatchStateDeleter>(new ChangeWatchState{});
  state->common.options = options;
  if (options.polling) {
    startScanning(state->common, "");
  } else if ((state->notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) < 0) {
    fallBackToPolling(*state, std::string("inotify: ") + ::strerror(errno));
  } else {
    Status status = watchTrees(*state);
    if (!status.ok()) return status;
  }
  out.state = std::move(state);
  return Status::success();
}

WatchCommon& commonOf(ChangeWatchState& state) { return state.common; }

void takeNotified(ChangeWatchState& state, ChangeBatch& out) { readEvents(state, out); }

void waitForNotified(ChangeWatchState& state, int milliseconds) {
  struct pollfd ends[2] {};
  ends[0].fd = state.notify;
  ends[0].events = POLLIN;
  ends[1].fd = posix::interruptWakeDescriptor();
  ends[1].events = POLLIN;
  ::poll(ends, 2, milliseconds);
}

}  // namespace langexport
