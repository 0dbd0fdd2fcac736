#include "platform/table_files.h"

#include "platform/windows/wide.h"
#include "platform/windows_names.h"

#include <windows.h>

#include <algorithm>

namespace langexport {
namespace {

using windows::systemReason;
using windows::widen;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t kMaxPiece = 1u << 30;

Status failure(const char* op, const std::string& path, DWORD error) {
  return Status::failure(std::string(op) + " " + path + ": " + systemReason(error));
}

HANDLE toHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool notFound(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// How long a table another program holds is waited for: about a second of tries.
constexpr int kHeldTries = 20;
constexpr DWORD kHeldWaitMilliseconds = 50;

// The longest full path, in UTF-16 units with its terminating zero, the long-path-aware
// program may name.
constexpr DWORD kLongestPath = 32767;

// What another program's open handle on the target looks like: worth another try.
bool heldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

Status inspectPath(const std::string& path, PathEntry& out) {
  out = PathEntry{};
  const std::wstring wide = widen(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = ::GetLastError();
    // A missing path is an answer, not an error: success with exists still false from the reset
    // above.
    if (notFound(error)) return Status::success();
    return failure("open", path, error);
  }
  out.exists = true;
  out.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  out.regular = !out.link && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // The entry itself, a link's own and not its target's; no data access, so a table that a
  // spreadsheet program holds open is still seen.
  const HANDLE file = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("open", path, ::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
  // The error code is taken before CloseHandle, which could overwrite it.
  const DWORD error = ok ? 0 : ::GetLastError();
  ::CloseHandle(file);
  if (!ok) return failure("open", path, error);
  out.identity.volume = info.dwVolumeSerialNumber;
  out.identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out.links = info.nNumberOfLinks;
  // Folders and links report size 0. For a file the halves are joined: high 1 and low 5 give
  // 4294967301.
  out.size = out.regular ? (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
  return Status::success();
}

Status probeReplaceable(const std::string& path) {
  const std::wstring wide = widen(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // A read-only file can't be replaced; version control keeps locked files so.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return failure("open", path, ERROR_ACCESS_DENIED);
  }
  // Opened as the rename needs it (written and removed), so that a program holding the table
  // without delete sharing is found here, after the same tries the rename would make.
  DWORD error = 0;
  for (int attempt = 0; attempt < kHeldTries; ++attempt) {
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return Status::success();
    }
    error = ::GetLastError();
    if (!heldByAnother(error)) break;
    ::Sleep(kHeldWaitMilliseconds);
  }
  return failure("open", path, error);
}

Status checkTableName(const std::string& folder, const std::string& path) {
  // The file's own name: the folders on the way exist already (or the open says they don't).
  // A dot or space at its end would be dropped by the system, not refused.
  const std::string_view leaf = std::string_view(path).substr(leafStart(path));
  if (const auto fault = windowsNameFault(leaf); fault && fault->kind != WindowsNameFault::TrailingDotOrSpace) {
    return failure("open", path, ERROR_INVALID_NAME);
  }
  // The folder's own file system says how long a name may be (a missing folder: the new
  // file's creation reports it).
  DWORD longestPart = 0;
  const HANDLE asked = ::CreateFileW(widen(folder.empty() ? "." : folder).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (asked != INVALID_HANDLE_VALUE) {
    if (!::GetVolumeInformationByHandleW(asked, nullptr, 0, nullptr, &longestPart, nullptr, nullptr, 0)) {
      longestPart = 0;
    }
    ::CloseHandle(asked);
  }
  if (longestPart > 0 && widen(leaf).size() > longestPart) {
    return failure("open", path, ERROR_FILENAME_EXCED_RANGE);
  }
  // The longest path the system takes, counted as it counts it: whole, in UTF-16.
  const DWORD full = ::GetFullPathNameW(widen(path).c_str(), 0, nullptr, nullptr);
  if (full > kLongestPath) return failure("open", path, ERROR_FILENAME_EXCED_RANGE);
  return Status::success();
}

Status probeFolderWritable(const std::string& folder, const std::string& shownPath) {
  // A folder's read-only attribute does not keep files from being made in it, and its access
  // list is best learnt by trying: the new file's creation reports it. A folder that is not
  // there is said as that creation would say it.
  const DWORD attributes = ::GetFileAttributesW(widen(folder.empty() ? "." : folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return failure("open", shownPath, notFound(error) ? ERROR_PATH_NOT_FOUND : error);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return failure("open", shownPath, ERROR_PATH_NOT_FOUND);
  return Status::success();
}

// Both separators count: "out/a.csv" gives 4, "a.csv" gives 0, and "out/" gives 4, its length, so
// the leaf is empty.
std::size_t leafStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string fileNameKey(std::string_view leaf) {
  // The file system's own comparison ignores case by its upper-case table.
  std::wstring wide = widen(leaf);
  // Converts in place without changing the length, so "Items.csv" and "ITEMS.CSV" get the same
  // key.
  if (!wide.empty()) ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return windows::narrow(wide);
}

Status createNewFile(const std::string& folder, const std::string& shownPath, std::uint64_t number,
                     std::string& newPath, AppendFile& out) {
  out.path = shownPath;
  out.handle = -1;
  // The folder is joined as it stands, so it must be empty or end in a separator. The process id
  // keeps two running processes with the same number apart.
  newPath = folder + std::string(kNewFilePrefix) + std::to_string(number) + "-" +
            std::to_string(::GetCurrentProcessId()) + std::string(kNewFileSuffix);
  // CREATE_NEW fails if the name is taken, so an existing file is never overwritten. Without write
  // sharing, nobody else can open the file for writing while this handle is open.
  const HANDLE file = ::CreateFileW(widen(newPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("open", shownPath, ::GetLastError());
  out.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

Status reopenForAppend(const std::string& path, const std::string& shownPath, AppendFile& out) {
  out.path = shownPath;
  // Only this run writes the new file, so writing on from its end is appending.
  const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out.handle = -1;
    return failure("open", shownPath, ::GetLastError());
  }
  LARGE_INTEGER none{};
  // A fresh handle starts at offset 0 and has ordinary write access, so without this move the next
  // write would overwrite the beginning of the file.
  if (!::SetFilePointerEx(file, none, nullptr, FILE_END)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    out.handle = -1;
    return failure("open", shownPath, error);
  }
  out.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

Status openTruncated(const std::string& path, AppendFile& out) {
  out.path = path;
  // TRUNCATE_EXISTING empties the file at once but fails if it is missing, so this never creates
  // one. The old content is gone even if nothing is written afterwards.
  const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out.handle = -1;
    return failure("open", path, ::GetLastError());
  }
  out.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

Status setPermissionBits(AppendFile&, std::uint32_t) {
  // Windows files have no permission bits; access lists stay with the folder's.
  return Status::success();
}

Status openForReading(const std::string& path, ReadHandle& out) {
  out.path = path;
  const HANDLE file =
      ::CreateFileW(widen(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out.handle = -1;
    return failure("open", path, ::GetLastError());
  }
  out.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

// Loops until count bytes have arrived or the file ends. A short read is still success, so callers
// must compare got with count; after a failure, got tells how many bytes arrived before it.
Status readAt(ReadHandle& file, std::uint64_t offset, char* out, std::size_t count, std::size_t& got) {
  got = 0;
  while (got < count) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + got;
    // The offset goes with each call in two halves, so reading does not depend on where the
    // handle's file pointer stands. Offset 5368709120 (5 GiB) becomes high 1 and low 1073741824.
    at.Offset = static_cast<DWORD>(position & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(count - got, kMaxPiece));
    if (!::ReadFile(toHandle(file.handle), out + got, piece, &n, &at)) {
      const DWORD error = ::GetLastError();
      // With an explicit offset, reading at or past the end is reported as this error rather than
      // as zero bytes.
      if (error == ERROR_HANDLE_EOF) break;
      return failure("read", file.path, error);
    }
    if (n == 0) break;
    got += n;
  }
  return Status::success();
}

void closeReading(ReadHandle& file) {
  if (!file.isOpen()) return;
  ::CloseHandle(toHandle(file.handle));
  file.handle = -1;
}

Status replaceWithNewFile(const std::string& newPath, const std::string& target) {
  const std::wstring from = widen(newPath);
  const std::wstring to = widen(target);
  // A spreadsheet program or a virus scanner may hold the table a moment: about a second of tries.
  DWORD error = 0;
  for (int attempt = 0; attempt < kHeldTries; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Status::success();
    }
    error = ::GetLastError();
    if (!heldByAnother(error)) break;
    ::Sleep(kHeldWaitMilliseconds);
  }
  return failure("replace", target, error);
}

Status removeFile(const std::string& path) {
  if (!::DeleteFileW(widen(path).c_str())) {
    const DWORD error = ::GetLastError();
    // A file that is already gone counts as removed, so calling this twice is harmless.
    if (!notFound(error)) return failure("remove", path, error);
  }
  return Status::success();
}

}  // namespace langexport
