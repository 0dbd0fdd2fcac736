#include "platform/files.h"
#include "platform/read_buffer.h"

#include "platform/windows/wide.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace langexport {
namespace {

using windows::systemReason;
using windows::widen;

// Largest piece handed to one ReadFile or WriteFile call (their counts are 32-bit).
constexpr std::size_t kMaxPiece = 1u << 30;

Status failure(const char* op, const std::string& path, DWORD error) {
  return Status::failure(std::string(op) + " " + path + ": " + systemReason(error));
}

HANDLE toHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Wide path for the system; "/" is a separator there too, so the text is only re-encoded.
HANDLE openPath(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  const std::wstring wide = widen(path);
  return ::CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

bool writeAll(HANDLE file, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kMaxPiece));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), piece, &written, nullptr)) {
      error = ::GetLastError();
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

Status readWholeFile(const std::string& path, ReadBuffer& out) {
  out.size = 0;
  // Every sharing mode allowed: a workbook that a spreadsheet program holds open is still read.
  // Backup semantics let a folder be opened too, so that it is refused below as on other systems.
  HANDLE file = openPath(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS);
  if (file == INVALID_HANDLE_VALUE) return failure("open", path, ::GetLastError());
  // A pipe or a device may never end, and a folder holds no bytes: only a file on disk is read.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return Status::failure("read " + path + ": " + std::string(kNotARegularFile));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    return failure("read", path, error);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(file);
    return Status::failure("read " + path + ": " + std::string(kNotARegularFile));
  }
  // Only the bytes it had when opened: one that grows meanwhile (a save under way) is read
  // as it was, in the one allocation made here, and one that shrinks gives what is left.
  // The old bytes are not kept.
  const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const std::size_t expected = static_cast<std::size_t>(size);
  makeRoom(out, expected);
  std::size_t used = 0;
  Status status;
  while (used < expected) {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min(expected - used, kMaxPiece));
    if (!::ReadFile(file, out.storage.get() + used, piece, &got, nullptr)) {
      status = failure("read", path, ::GetLastError());
      break;
    }
    if (got == 0) break;
    used += got;
  }
  out.size = used;
  ::CloseHandle(file);
  return status;
}

void hintWillRead(const std::string&) {
  // Nothing to ask: reads opened for a sequential scan already let the cache manager read
  // well ahead, and there is no call that fills the cache for a file not yet being read.
}

Status writeWholeFile(const std::string& path, std::string_view bytes) {
  HANDLE file = openPath(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return failure("open", path, ::GetLastError());
  DWORD error = 0;
  Status status;
  if (!writeAll(file, bytes, error)) status = failure("write", path, error);
  if (!::CloseHandle(file) && status.ok()) status = failure("close", path, ::GetLastError());
  return status;
}

Status openForAppend(const std::string& path, AppendFile& out) {
  out.path = path;
  // Append-only access: the system puts every write at the current end of the file.
  HANDLE file = openPath(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) {
    out.handle = -1;
    return failure("open", path, ::GetLastError());
  }
  out.handle = reinterpret_cast<std::intptr_t>(file);
  return Status::success();
}

Status appendBytes(AppendFile& file, std::string_view bytes) {
  if (!file.isOpen()) return Status::success();
  DWORD error = 0;
  if (!writeAll(toHandle(file.handle), bytes, error)) return failure("write", file.path, error);
  return Status::success();
}

Status closeFile(AppendFile& file) {
  if (!file.isOpen()) return Status::success();
  HANDLE handle = toHandle(file.handle);
  file.handle = -1;
  if (!::CloseHandle(handle)) return failure("close", file.path, ::GetLastError());
  return Status::success();
}

namespace {

// What the system says of the file at `path`, as stat says it on POSIX.
Status fileInformation(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // No data access needed; backup semantics let a folder be asked too.
  HANDLE file = openPath(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (file == INVALID_HANDLE_VALUE) return failure("stat", path, ::GetLastError());
  const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
  const DWORD error = ok ? 0 : ::GetLastError();
  ::CloseHandle(file);
  if (!ok) return failure("stat", path, error);
  return Status::success();
}

}  // namespace

Status fileIdentity(const std::string& path, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (Status asked = fileInformation(path, info); !asked.ok()) return asked;
  out.volume = info.dwVolumeSerialNumber;
  out.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return Status::success();
}

Status fileSize(const std::string& path, std::uint64_t& out) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (::GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &info) == 0) {
    return failure("stat", path, ::GetLastError());
  }
  out = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return Status::success();
}

Status lastWriteTime(const std::string& path, std::int64_t& unixSeconds) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (Status asked = fileInformation(path, info); !asked.ok()) return asked;
  // FILETIME counts 100 ns ticks from 1601-01-01.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  unixSeconds = static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
  return Status::success();
}

}  // namespace langexport
