#include "platform/files.h"
#include "platform/read_buffer.h"

#include "platform/windows/wide.h"

#include <windows.h>

#include <algorithm>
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
  // Every sharing mode allowed: a workbook that a spreadsheet program holds open is still read.
  HANDLE file = openPath(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    out.size = 0;
    return failure("open", path, error);
  }
  LARGE_INTEGER size{};
  std::size_t expected = 0;
  if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) expected = static_cast<std::size_t>(size.QuadPart);
  // Read straight into the buffer at the size seen at open, then look for anything added since.
  // The old bytes are not kept.
  out.size = 0;
  makeRoom(out, expected);
  std::size_t used = 0;
  bool atEnd = false;
  Status status;
  while (used < expected) {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min(expected - used, kMaxPiece));
    if (!::ReadFile(file, out.storage.get() + used, piece, &got, nullptr)) {
      status = failure("read", path, ::GetLastError());
    }
    if (!status.ok() || got == 0) {
      atEnd = true;
      break;
    }
    used += got;
  }
  out.size = used;
  while (status.ok() && !atEnd) {
    char chunk[16384];
    DWORD got = 0;
    if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_BROKEN_PIPE) status = failure("read", path, error);
      break;
    }
    if (got == 0) break;
    appendRead(out, chunk, got);
  }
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

Status fileIdentity(const std::string& path, FileIdentity& out) {
  // No data access needed; backup semantics let a folder be asked too.
  HANDLE file = openPath(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (file == INVALID_HANDLE_VALUE) return failure("stat", path, ::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
  const DWORD error = ok ? 0 : ::GetLastError();
  ::CloseHandle(file);
  if (!ok) return failure("stat", path, error);
  out.volume = info.dwVolumeSerialNumber;
  out.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return Status::success();
}

}  // namespace langexport
