#include "platform/table_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace langexport {
namespace {

Status failure(const char* op, const std::string& path, int error) {
  return Status::failure(std::string(op) + " " + path + ": " + std::strerror(error));
}

}  // namespace

Status inspectPath(const std::string& path, PathEntry& out) {
  out = PathEntry{};
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // Nothing there (or a folder on the way missing: the new file's creation will say so).
    if (errno == ENOENT) return Status::success();
    return failure("open", path, errno);
  }
  out.exists = true;
  out.regular = S_ISREG(info.st_mode);
  out.link = S_ISLNK(info.st_mode);
  // The size of a folder or link is not file content, so it is given as 0.
  out.size = out.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
  out.links = static_cast<std::uint32_t>(info.st_nlink);
  // The mask drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
  out.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
  out.identity.volume = static_cast<std::uint64_t>(info.st_dev);
  out.identity.index = static_cast<std::uint64_t>(info.st_ino);
  return Status::success();
}

Status probeReplaceable(const std::string& path) {
  // Non-blocking, so that a pipe at the path is a failure, not a wait for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure("open", path, errno);
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  const int error = errno;
  ::close(fd);
  if (!statted) return failure("open", path, error);
  // A file kept read-only on purpose (version control's locked files) is not written over,
  // even by a user whom the system would let.
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) return failure("open", path, EACCES);
  return Status::success();
}

Status checkTableName(const std::string& folder, const std::string& path) {
  const char* const asked = folder.empty() ? "." : folder.c_str();
  const long longestPart = ::pathconf(asked, _PC_NAME_MAX);
  const long longestPath = ::pathconf(asked, _PC_PATH_MAX);
  const std::size_t leaf = leafStart(path);
  if (longestPart > 0 && path.size() - leaf > static_cast<std::size_t>(longestPart)) {
    return failure("open", path, ENAMETOOLONG);
  }
  // The whole path as given, with its terminating zero.
  if (longestPath > 0 && path.size() >= static_cast<std::size_t>(longestPath)) {
    return failure("open", path, ENAMETOOLONG);
  }
  return Status::success();
}

Status probeFolderWritable(const std::string& folder, const std::string& shownPath) {
  // AT_EACCESS checks the effective user, as creating a file does; a new entry needs both write
  // and search permission on the folder.
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return failure("open", shownPath, errno);
  }
  return Status::success();
}

std::size_t leafStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // For "a/b.csv" the slash is at 1 and the result is 2; with no slash the whole path is the leaf.
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string fileNameKey(std::string_view leaf) { return std::string(leaf); }

// The folder is joined as it stands, so it must be empty or end in a slash.
Status createNewFile(const std::string& folder, const std::string& shownPath, std::uint64_t number,
                     std::string& newPath, AppendFile& out) {
  out.path = shownPath;
  out.handle = -1;
  // The process id keeps apart the files of runs that could not take the lock.
  newPath = folder + std::string(kNewFilePrefix) + std::to_string(number) + "-" + std::to_string(::getpid()) +
            std::string(kNewFileSuffix);
  // O_EXCL makes the open fail when the name is already taken, so a leftover file is not
  // overwritten.
  const int fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return failure("open", shownPath, errno);
  out.handle = fd;
  return Status::success();
}

Status reopenForAppend(const std::string& path, const std::string& shownPath, AppendFile& out) {
  out.path = shownPath;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  out.handle = fd;
  if (fd < 0) return failure("open", shownPath, errno);
  return Status::success();
}

Status openTruncated(const std::string& path, AppendFile& out) {
  out.path = path;
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  out.handle = fd;
  if (fd < 0) return failure("open", path, errno);
  return Status::success();
}

Status setPermissionBits(AppendFile& file, std::uint32_t mode) {
  // Unlike the 0666 given at creation, fchmod's bits are not narrowed by the process mask.
  if (::fchmod(static_cast<int>(file.handle), static_cast<mode_t>(mode)) != 0) return failure("chmod", file.path, errno);
  return Status::success();
}

Status openForReading(const std::string& path, ReadHandle& out) {
  out.path = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  // A failed open gives -1, the value isOpen takes as closed.
  out.handle = fd;
  if (fd < 0) return failure("open", path, errno);
  return Status::success();
}

Status readAt(ReadHandle& file, std::uint64_t offset, char* out, std::size_t count, std::size_t& got) {
  got = 0;
  while (got < count) {
    // pread ignores the shared file position; after a short read, both the destination and the
    // offset move on by what has come so far.
    const ssize_t n = ::pread(static_cast<int>(file.handle), out + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure("read", file.path, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return Status::success();
}

void closeReading(ReadHandle& file) {
  if (!file.isOpen()) return;
  ::close(static_cast<int>(file.handle));
  file.handle = -1;
}

Status replaceWithNewFile(const std::string& newPath, const std::string& target) {
  // rename works only within one file system, so the new file must be on the target's.
  if (::rename(newPath.c_str(), target.c_str()) != 0) return failure("replace", target, errno);
  return Status::success();
}

Status removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure("remove", path, errno);
  return Status::success();
}

}  // namespace langexport
