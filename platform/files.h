#pragma once
// File access the tool needs, and nothing more. Paths are UTF-8 with "/" as
// separator. Failure texts read "<op> <path as given>: <system reason>".
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/read_buffer.h"
#include "platform/status.h"

namespace langexport {

// The reason readWholeFile gives for a path that names anything but a regular file.
inline constexpr std::string_view kNotARegularFile = "not a regular file (a pipe, device or folder)";

// Reads the whole file into `out`, replacing its content but reusing its storage: the bytes
// it held when opened, at most (a file that grows meanwhile is read as it was). Only a
// regular file is read; anything else (a pipe, a device, a folder) fails at once with
// "read <path>: " + kNotARegularFile, without waiting on it. On failure `out` holds what was
// read before it (nothing when the open failed or the path is no regular file).
Status readWholeFile(const std::string& path, ReadBuffer& out);

// Asks the system to start reading the whole file into its cache now, without waiting, so
// that a later readWholeFile finds it there. Only a hint: any failure is ignored, and
// anything but a regular file (a pipe, a device) is not even opened.
void hintWillRead(const std::string& path);

// Creates the file or cuts it to zero length (permission bits 0666 before the
// process mask), writes `bytes` whole and closes it.
Status writeWholeFile(const std::string& path, std::string_view bytes);

// A file opened for appending; `handle` is the platform's descriptor or handle.
struct AppendFile {
  std::intptr_t handle = -1;
  std::string path;
  bool isOpen() const { return handle != -1; }
};

// Opens an existing file write-only with every write going to its end; never creates it.
Status openForAppend(const std::string& path, AppendFile& out);

// Writes all of `bytes` at the end of the file; a short write is retried, a failed one reported.
Status appendBytes(AppendFile& file, std::string_view bytes);

// Closes the file (a closed or never-opened file is no failure).
Status closeFile(AppendFile& file);

// What makes two paths name the same file on disk.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the existing file at `path`.
Status fileIdentity(const std::string& path, FileIdentity& out);

// The size in bytes of the existing file at `path` as it is now.
Status fileSize(const std::string& path, std::uint64_t& out);
// When the existing file at `path` was last written, in seconds since 1970-01-01 UTC.
Status lastWriteTime(const std::string& path, std::int64_t& unixSeconds);

}  // namespace langexport
