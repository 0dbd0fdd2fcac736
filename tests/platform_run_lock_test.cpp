#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "tests/support/project_dir.h"

namespace langexport {
namespace {

using testing::ProjectDir;

// The lock as builds before this one held it: on the same file and byte, never removed.
struct KeptLockFile {
  std::intptr_t handle = -1;
  explicit KeptLockFile(const std::string& path) {
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(windows::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED at{};
    if (file != INVALID_HANDLE_VALUE && ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
      handle = reinterpret_cast<std::intptr_t>(file);
    }
#else
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) handle = fd;
#endif
  }
  ~KeptLockFile() { release(); }
  void release() {
    if (handle == -1) return;
#ifdef _WIN32
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));
#else
    ::close(static_cast<int>(handle));
#endif
    handle = -1;
  }
};

struct RunLockTest : ::testing::Test {
  ProjectDir dir;
  std::string path = testing::utf8Text(dir.at(".langexport.lock"));

  bool busy(RunLock& lock) {
    bool found = false;
    EXPECT_TRUE(tryTakeRunLock(path, lock, found).ok());
    return found;
  }
};

TEST_F(RunLockTest, OneHolderAtATimeAndNothingLeftOnceReleased) {
  RunLock first;
  ASSERT_FALSE(busy(first));
  EXPECT_TRUE(first.held());
  EXPECT_TRUE(dir.exists(".langexport.lock"));
  RunLock second;
  EXPECT_TRUE(busy(second));
  EXPECT_FALSE(second.held());
  releaseRunLock(first);
  EXPECT_FALSE(dir.exists(".langexport.lock"));
  ASSERT_FALSE(busy(second));
  EXPECT_TRUE(second.held());
  releaseRunLock(second);
  EXPECT_FALSE(dir.exists(".langexport.lock"));
}

// A lock file that an older build left behind, or a killed run: taken, and removed with it.
TEST_F(RunLockTest, AnUnheldLockFileIsTakenAndRemoved) {
  dir.write(".langexport.lock", "");
  RunLock lock;
  ASSERT_FALSE(busy(lock));
  releaseRunLock(lock);
  EXPECT_FALSE(dir.exists(".langexport.lock"));
}

// An older build's run holding the file it never removes is waited for, and the other way round.
TEST_F(RunLockTest, AnOlderBuildsLockIsHonouredBothWays) {
  {
    KeptLockFile older(path);
    ASSERT_NE(older.handle, -1);
    RunLock lock;
    EXPECT_TRUE(busy(lock));
    older.release();
    ASSERT_FALSE(busy(lock));
    releaseRunLock(lock);
  }
  EXPECT_FALSE(dir.exists(".langexport.lock"));
  RunLock lock;
  ASSERT_FALSE(busy(lock));
  // The older build opens the file by its name and waits on the same byte.
#ifndef _WIN32
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
#endif
  releaseRunLock(lock);
}

}  // namespace
}  // namespace langexport
