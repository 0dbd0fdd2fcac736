#include "platform/change_watch.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/change_watch_system.h"
#include "platform/clock.h"
#include "platform/windows/interrupt_wake.h"
#include "platform/windows/wide.h"

namespace langexport {
namespace {

constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                          FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
// A watched folder's own removal is not reported to the watch on it (wine says nothing, and
// Windows may keep it pending while the watch holds it open), so the trees are looked at
// this often.
constexpr int kTreeCheckMilliseconds = 1000;
// 64 KiB: the most a read may ask for when the folder is on another machine.
constexpr std::size_t kBufferWords = 64 * 1024 / sizeof(DWORD);

// One watched tree: its folder handle and the read the system is filling.
struct TreeReader {
  WatchedTree tree;
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE done = nullptr;  // set when the read completes
  OVERLAPPED overlapped{};
  std::vector<DWORD> buffer = std::vector<DWORD>(kBufferWords);  // the system wants it DWORD-aligned
  bool reading = false;
};

}  // namespace

struct ChangeWatchState {
  WatchCommon common;
  std::vector<std::unique_ptr<TreeReader>> readers;  // held by pointer: the system writes into them
  std::int64_t nextTreeCheckAt = 0;
};

namespace {

void closeReader(TreeReader& reader) {
  if (reader.reading) {
    DWORD ignored = 0;
    ::CancelIoEx(reader.folder, &reader.overlapped);
    // The system must be done with the buffer before it goes.
    ::GetOverlappedResult(reader.folder, &reader.overlapped, &ignored, TRUE);
    reader.reading = false;
  }
  if (reader.folder != INVALID_HANDLE_VALUE) ::CloseHandle(reader.folder);
  if (reader.done != nullptr) ::CloseHandle(reader.done);
  reader.folder = INVALID_HANDLE_VALUE;
  reader.done = nullptr;
}

void closeReaders(ChangeWatchState& state) {
  for (auto& reader : state.readers) closeReader(*reader);
  state.readers.clear();
}

// Gives up on notification for good: from here on the trees are scanned.
void fallBackToPolling(ChangeWatchState& state, const std::string& reason) {
  if (state.common.polling) return;
  closeReaders(state);
  startScanning(state.common, reason);
}

// Asks for the next changes; the system keeps what happens meanwhile for this read.
bool startRead(TreeReader& reader, DWORD& error) {
  reader.overlapped = OVERLAPPED{};
  reader.overlapped.hEvent = reader.done;
  if (!::ReadDirectoryChangesW(reader.folder, reader.buffer.data(),
                               static_cast<DWORD>(reader.buffer.size() * sizeof(DWORD)),
                               reader.tree.recursive ? TRUE : FALSE, kFilter, nullptr, &reader.overlapped, nullptr)) {
    error = ::GetLastError();
    return false;
  }
  reader.reading = true;
  return true;
}

Status openReader(const std::string& root, const WatchedTree& tree, TreeReader& reader) {
  reader.tree = tree;
  const std::wstring path = windows::widen(root + "/" + tree.path);
  reader.folder = ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  DWORD error = ERROR_SUCCESS;
  if (reader.folder == INVALID_HANDLE_VALUE || (reader.done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr)) == nullptr) {
    error = ::GetLastError();
  } else if (startRead(reader, error)) {
    return Status::success();
  }
  return Status::failure("watch " + tree.path + ": " + windows::systemReason(error));
}

ChangeKind kindOf(DWORD action) {
  switch (action) {
    case FILE_ACTION_ADDED:
      return ChangeKind::Created;
    case FILE_ACTION_REMOVED:
      return ChangeKind::Removed;
    case FILE_ACTION_MODIFIED:
      return ChangeKind::Written;
    case FILE_ACTION_RENAMED_OLD_NAME:
    case FILE_ACTION_RENAMED_NEW_NAME:
      return ChangeKind::Renamed;
    default:
      return ChangeKind::Unknown;
  }
}

void parseChanges(const TreeReader& reader, DWORD bytes, std::vector<Change>& out) {
  const char* base = reinterpret_cast<const char*>(reader.buffer.data());
  for (DWORD at = 0; at + sizeof(FILE_NOTIFY_INFORMATION) <= bytes;) {
    const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + at);
    std::string name = windows::narrow(std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t)));
    std::replace(name.begin(), name.end(), '\\', '/');
    appendChange(out, reader.tree.path + "/" + name, kindOf(info->Action));
    if (info->NextEntryOffset == 0) break;
    at += info->NextEntryOffset;
  }
}

// Takes what a completed read gathered and starts the next one. A failure, or a read that
// comes back empty because the system's buffer overflowed, ends notification.
void finishRead(ChangeWatchState& state, TreeReader& reader, ChangeBatch& out) {
  DWORD bytes = 0;
  reader.reading = false;
  if (!::GetOverlappedResult(reader.folder, &reader.overlapped, &bytes, FALSE)) {
    const DWORD error = ::GetLastError();
    const std::string tree = reader.tree.path;
    appendChange(out.changes, tree, ChangeKind::Unknown);
    fallBackToPolling(state, error == ERROR_NOTIFY_ENUM_DIR ? "too many changes at once"
                                                             : tree + ": " + windows::systemReason(error));
    return;
  }
  if (bytes == 0) {
    // What the lost changes said is unknown: the tree itself counts as changed.
    appendChange(out.changes, reader.tree.path, ChangeKind::Unknown);
    fallBackToPolling(state, "too many changes at once");
    return;
  }
  parseChanges(reader, bytes, out.changes);
  DWORD error = ERROR_SUCCESS;
  if (!startRead(reader, error)) fallBackToPolling(state, reader.tree.path + ": " + windows::systemReason(error));
}

}  // namespace

void ChangeWatchStateDeleter::operator()(ChangeWatchState* state) const {
  closeReaders(*state);
  delete state;
}

Status startChangeWatch(const WatchOptions& options, ChangeWatch& out) {
  auto state = std::unique_ptr<ChangeWatchState, ChangeWatchStateDeleter>(new ChangeWatchState{});
  state->common.options = options;
  if (options.polling) {
    startScanning(state->common, "");
  } else {
    for (const WatchedTree& tree : options.trees) {
      state->readers.push_back(std::make_unique<TreeReader>());
      Status status = openReader(options.root, tree, *state->readers.back());
      if (!status.ok()) return status;  // the deleter closes what was opened
    }
  }
  out.state = std::move(state);
  return Status::success();
}

WatchCommon& commonOf(ChangeWatchState& state) { return state.common; }

// Takes every completed read, and checks that the trees are still there.
void takeNotified(ChangeWatchState& state, ChangeBatch& out) {
  const std::int64_t now = monotonicNanoseconds();
  if (now >= state.nextTreeCheckAt) {
    state.nextTreeCheckAt = now + std::int64_t{kTreeCheckMilliseconds} * 1'000'000;
    for (const auto& reader : state.readers) {
      const std::wstring path = windows::widen(state.common.options.root + "/" + reader->tree.path);
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      const std::string tree = reader->tree.path;
      appendChange(out.changes, tree, ChangeKind::Removed);
      fallBackToPolling(state, tree + " was removed or renamed");
      return;
    }
  }
  for (std::size_t i = 0; i < state.readers.size() && !state.common.polling; ++i) {
    TreeReader& reader = *state.readers[i];
    if (::WaitForSingleObject(reader.done, 0) == WAIT_OBJECT_0) finishRead(state, reader, out);
  }
}

void waitForNotified(ChangeWatchState& state, int milliseconds) {
  std::vector<HANDLE> wakers;
  for (const auto& reader : state.readers) wakers.push_back(reader->done);
  if (HANDLE interrupt = windows::interruptWakeEvent()) wakers.push_back(interrupt);
  ::WaitForMultipleObjects(static_cast<DWORD>(wakers.size()), wakers.data(), FALSE,
                           static_cast<DWORD>(std::min(milliseconds, kTreeCheckMilliseconds)));
}

}  // namespace langexport
