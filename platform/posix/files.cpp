#include "platform/files.h"
#include "platform/huge_pages.h"
#include "platform/read_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace langexport {
namespace {

Status failure(const char* op, const std::string& path, int error) {
  return Status::failure(std::string(op) + " " + path + ": " + std::strerror(error));
}

// Writes every byte, going on after interrupted or partial writes.
bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) {
      error = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Status readWholeFile(const std::string& path, ReadBuffer& out) {
  out.size = 0;
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one. It changes
  // nothing for a regular file's reads, the only ones made.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failure("open", path, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return failure("read", path, error);
  }
  // A pipe or a device may never end, and a folder holds no bytes: only what the file
  // system keeps whole is a workbook or a list.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Status::failure("read " + path + ": " + std::string(kNotARegularFile));
  }
  // The whole file is read once from start to end: a wider read-ahead keeps a cold disk busy.
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // Only the bytes it had when opened: one that grows meanwhile (a save under way) is read
  // as it was, in the one allocation made here, and one that shrinks gives what is left.
  const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  // The old bytes are not kept.
  makeRoom(out, expected);
  // Huge pages for the whole ones this file fills; past them the buffer's room (it may
  // have grown to twice a smaller file) is paged in only where a larger file reaches.
  adviseHugePages(out.storage.get(), expected);
  std::size_t used = 0;
  Status status;
  while (used < expected) {
    const ssize_t n = ::read(fd, out.storage.get() + used, expected - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) status = failure("read", path, errno);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  out.size = used;
  ::close(fd);
  return status;
}

void hintWillRead(const std::string& path) {
  // Regular files only: opening a pipe ahead would make this the reader its writer meets,
  // and close it with the writer's bytes unread, leaving the real read to wait for ever.
  // O_NONBLOCK keeps a pipe put there after the stat from holding the hint up.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
  ::close(fd);
}

Status writeWholeFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failure("open", path, errno);
  int error = 0;
  Status status;
  if (!writeAll(fd, bytes, error)) status = failure("write", path, error);
  if (::close(fd) != 0 && status.ok()) status = failure("close", path, errno);
  return status;
}

Status openForAppend(const std::string& path, AppendFile& out) {
  out.path = path;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    out.handle = -1;
    return failure("open", path, errno);
  }
  out.handle = fd;
  return Status::success();
}

Status appendBytes(AppendFile& file, std::string_view bytes) {
  if (!file.isOpen()) return Status::success();
  int error = 0;
  if (!writeAll(static_cast<int>(file.handle), bytes, error)) return failure("write", file.path, error);
  return Status::success();
}

Status closeFile(AppendFile& file) {
  if (!file.isOpen()) return Status::success();
  int fd = static_cast<int>(file.handle);
  file.handle = -1;
  if (::close(fd) != 0) return failure("close", file.path, errno);
  return Status::success();
}

Status fileIdentity(const std::string& path, FileIdentity& out) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return failure("stat", path, errno);
  out.volume = static_cast<std::uint64_t>(info.st_dev);
  out.index = static_cast<std::uint64_t>(info.st_ino);
  return Status::success();
}

Status fileSize(const std::string& path, std::uint64_t& out) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return failure("stat", path, errno);
  out = static_cast<std::uint64_t>(info.st_size);
  return Status::success();
}

Status lastWriteTime(const std::string& path, std::int64_t& unixSeconds) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return failure("stat", path, errno);
  unixSeconds = static_cast<std::int64_t>(info.st_mtime);
  return Status::success();
}

}  // namespace langexport
