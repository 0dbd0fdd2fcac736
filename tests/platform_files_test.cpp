#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "tests/support/pipe_guard.h"
#include "tests/support/project_dir.h"

namespace langexport {
namespace {

std::string utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A fresh folder with a Chinese name in a scratch folder of this run's own (so that builds
// testing side by side never share it), removed afterwards.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace();
    std::error_code ignored;
    std::filesystem::create_directories(scratch_->root() / u8"工具库文件", ignored);
    dir_ = utf8(scratch_->root()) + "/工具库文件";
  }
  void TearDown() override { scratch_.reset(); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::optional<testing::ProjectDir> scratch_;
  std::string dir_;
};

// A buffer already showing `text`, as one left by an earlier read would.
ReadBuffer holding(std::string_view text) {
  ReadBuffer buffer;
  appendRead(buffer, text.data(), text.size());
  return buffer;
}

void expectOpenFailure(const Status& status, const std::string& path) {
  const std::string prefix = "open " + path + ": ";
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error.substr(0, prefix.size()), prefix) << status.error;
  EXPECT_GT(status.error.size(), prefix.size()) << "no reason given";
  const char last = status.error.back();
  EXPECT_TRUE(last != '\n' && last != '\r' && last != ' ') << status.error;
  EXPECT_EQ(status.error.find(".."), std::string::npos) << status.error;
}

TEST_F(PlatformFiles, WritesAndReadsBackUnderAChineseName) {
  const std::string file = path("策划脚本.csv");
  ASSERT_TRUE(writeWholeFile(file, "Key,Value\n键,值\n").ok());
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(file, content).ok());
  EXPECT_EQ(content.bytes(), "Key,Value\n键,值\n");
}

// The last write as seconds since 1970: a write now reads back within a few seconds of the
// system clock, a time set an hour back an hour earlier; a missing file fails with its path.
TEST_F(PlatformFiles, LastWriteTimeInUnixSeconds) {
  const std::string file = path("道具表.xlsx");
  ASSERT_TRUE(writeWholeFile(file, "x").ok());
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  std::int64_t written = 0;
  ASSERT_TRUE(lastWriteTime(file, written).ok());
  EXPECT_LE(std::abs(written - static_cast<std::int64_t>(now)), 5);
  const std::filesystem::path fsPath = testing::utf8Path(file);
  std::filesystem::last_write_time(fsPath, std::filesystem::last_write_time(fsPath) - std::chrono::hours(1));
  std::int64_t earlier = 0;
  ASSERT_TRUE(lastWriteTime(file, earlier).ok());
  EXPECT_EQ(written - earlier, 3600);
  const Status missing = lastWriteTime(path("none.xml"), earlier);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error.substr(0, 5 + path("none.xml").size() + 2), "stat " + path("none.xml") + ": ");
}

TEST_F(PlatformFiles, WriteCutsAnExistingFile) {
  const std::string file = path("t.csv");
  ASSERT_TRUE(writeWholeFile(file, "a long first content\n").ok());
  ASSERT_TRUE(writeWholeFile(file, "Key,Value\n").ok());
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(file, content).ok());
  EXPECT_EQ(content.bytes(), "Key,Value\n");
}

TEST_F(PlatformFiles, ReadsEmptyAndLargeFiles) {
  ReadBuffer content = holding("left over from before");
  ASSERT_TRUE(writeWholeFile(path("empty"), "").ok());
  ASSERT_TRUE(readWholeFile(path("empty"), content).ok());
  EXPECT_EQ(content.bytes(), "");

  std::string large;
  for (int i = 0; large.size() < 3 * 1024 * 1024 + 7; ++i) large += "行" + std::to_string(i) + ",\r\n";
  ASSERT_TRUE(writeWholeFile(path("large"), large).ok());
  ASSERT_TRUE(readWholeFile(path("large"), content).ok());
  EXPECT_EQ(content.bytes(), large);
}

TEST_F(PlatformFiles, ReadReplacesContentAndKeepsCapacity) {
  ASSERT_TRUE(writeWholeFile(path("small"), "abc").ok());
  ReadBuffer content = holding(std::string(100000, 'x'));
  const char* storage = content.storage.get();
  ASSERT_TRUE(readWholeFile(path("small"), content).ok());
  EXPECT_EQ(content.bytes(), "abc");
  EXPECT_EQ(content.capacity, 100000u);
  EXPECT_EQ(content.storage.get(), storage);
}

TEST_F(PlatformFiles, ReusedBufferShowsExactlyEachFile) {
  // Larger, smaller, larger again, then larger than any before: each read shows its own
  // file's bytes only, never those a longer file left behind in the reused storage.
  const std::string first(70000, 'a');
  const std::string second = "Key,Value\n";
  const std::string third = std::string(50000, 'c') + "\n";
  const std::string fourth = std::string(90000, 'd') + "末";
  ReadBuffer content;
  for (const std::string* text : {&first, &second, &third, &fourth}) {
    ASSERT_TRUE(writeWholeFile(path("book.xml"), *text).ok());
    ASSERT_TRUE(readWholeFile(path("book.xml"), content).ok());
    EXPECT_EQ(content.bytes(), *text);
    EXPECT_GE(content.capacity, text->size());
  }
  // Growth at least doubles the room: the fourth file, not twice the first, fits in the
  // storage the first one made.
  EXPECT_EQ(content.capacity, 2 * first.size());
}

TEST_F(PlatformFiles, MissingFileFailsWithThePathAsGiven) {
  const std::string file = path("clientConfig/language.xml");
  ReadBuffer content = holding("stale");
  expectOpenFailure(readWholeFile(file, content), file);
  EXPECT_EQ(content.bytes(), "");
}

TEST_F(PlatformFiles, SizeOfAFileAsItIsNow) {
  const std::string file = path("道具表.xml");
  std::uint64_t size = 7;
  ASSERT_TRUE(writeWholeFile(file, "").ok());
  ASSERT_TRUE(fileSize(file, size).ok());
  EXPECT_EQ(size, 0u);
  ASSERT_TRUE(writeWholeFile(file, std::string(70000, 'x')).ok());
  ASSERT_TRUE(fileSize(file, size).ok());
  EXPECT_EQ(size, 70000u);
  EXPECT_FALSE(fileSize(path("missing.xml"), size).ok());
}

TEST_F(PlatformFiles, ReadAheadHintChangesNothing) {
  const std::string file = path("道具表.xml");
  ASSERT_TRUE(writeWholeFile(file, "<Workbook/>").ok());
  hintWillRead(file);
  hintWillRead(path("missing.xml"));  // a hint that cannot be given is no failure
  hintWillRead(dir_);
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(file, content).ok());
  EXPECT_EQ(content.bytes(), "<Workbook/>");
}

std::string notRegular(const std::string& path) { return "read " + path + ": " + std::string(kNotARegularFile); }

// A folder and a device are refused at once, with the path as given, and leave nothing of
// what the buffer showed before.
TEST_F(PlatformFiles, OnlyRegularFilesAreRead) {
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  for (const std::string& path : {dir_, device}) {
    ReadBuffer content = holding("stale");
    EXPECT_EQ(readWholeFile(path, content).error, notRegular(path));
    EXPECT_EQ(content.bytes(), "");
  }
}

#ifndef _WIN32
// A pipe is refused at once, whether or not a writer holds it open with bytes waiting: its
// bytes are left in it, and nothing waits for a writer that may never come or never end.
TEST_F(PlatformFiles, APipeIsRefusedWithoutWaiting) {
  const std::string pipe = path("管道.xml");
  for (const bool withWriter : {false, true}) {
    const char* name = withWriter ? "with a writer" : "without a writer";
    testing::PipeGuard guard(pipe, withWriter, "<Workbook/>");
    ASSERT_TRUE(guard.ready()) << name;
    ReadBuffer content = holding("stale");
    Status status;
    EXPECT_TRUE(guard.returnsAtOnce([&] { status = readWholeFile(pipe, content); })) << name;
    EXPECT_EQ(status.error, notRegular(pipe)) << name;
    EXPECT_EQ(content.bytes(), "") << name;
    EXPECT_EQ(guard.waiting(), withWriter ? "<Workbook/>" : "") << name;
  }
}
#endif

// A file changed while it is read (a save under way) is read as it was when opened: bytes
// added meanwhile are left for the next read, so that memory stays bounded by the size seen
// (the buffer's one allocation is exactly that size), and a file cut shorter meanwhile
// gives what was there, never bytes a longer file left in the reused buffer.
TEST_F(PlatformFiles, ReadsAFileAsItWasWhenOpened) {
  const std::string file = path("正在保存.xml");
  const std::size_t initial = std::size_t{1} << 20;
  const std::string chunk(std::size_t{1} << 16, 'a');
  struct Change {
    const char* name;
    bool grows;  // appended to; else cut to a few bytes and written again, over and over
  };
  for (const Change change : {Change{"growing", true}, Change{"cut and written again", false}}) {
    ASSERT_TRUE(writeWholeFile(file, std::string(initial, 'a')).ok());
    std::atomic<bool> done{false};
    std::thread writer([&] {
      AppendFile appender;
      if (change.grows && !openForAppend(file, appender).ok()) return;
      // Growth up to 16 MiB in all, so that the reads meet it while they last.
      for (int appended = 0; !done;) {
        if (change.grows) {
          if (appended++ < 256) appendBytes(appender, chunk);
          std::this_thread::yield();
        } else {
          writeWholeFile(file, "aaa");
          writeWholeFile(file, std::string(initial, 'a'));
        }
      }
      closeFile(appender);
    });
    ReadBuffer reused = holding(std::string(2 * initial, 'z'));
    for (int round = 0; round < 40; ++round) {
      ReadBuffer fresh;
      ReadBuffer& content = change.grows ? fresh : reused;
      const Status status = readWholeFile(file, content);
      EXPECT_TRUE(status.ok()) << change.name << ": " << status.error;
      const std::string_view bytes = content.bytes();
      EXPECT_EQ(bytes.find_first_not_of('a'), std::string_view::npos) << change.name << ": bytes not in the file";
      if (change.grows) {
        EXPECT_GE(bytes.size(), initial) << change.name;
        EXPECT_EQ(content.capacity, bytes.size()) << change.name << ": read past the size seen at open";
      }
    }
    done = true;
    writer.join();
  }
}

TEST_F(PlatformFiles, AppendNeverCreates) {
  const std::string file = path("missing.csv");
  AppendFile table;
  expectOpenFailure(openForAppend(file, table), file);
  EXPECT_FALSE(table.isOpen());
  EXPECT_TRUE(appendBytes(table, "dropped\n").ok());
  EXPECT_TRUE(closeFile(table).ok());
  ReadBuffer content;
  EXPECT_FALSE(readWholeFile(file, content).ok());
}

TEST_F(PlatformFiles, AppendGoesToTheEnd) {
  const std::string file = path("表.csv");
  ASSERT_TRUE(writeWholeFile(file, "Key,Value\n").ok());
  AppendFile table;
  ASSERT_TRUE(openForAppend(file, table).ok());
  ASSERT_TRUE(table.isOpen());
  EXPECT_EQ(table.path, file);
  ASSERT_TRUE(appendBytes(table, "a,1\n").ok());
  ASSERT_TRUE(appendBytes(table, "").ok());
  ASSERT_TRUE(appendBytes(table, "b,2\n").ok());
  ASSERT_TRUE(closeFile(table).ok());
  EXPECT_FALSE(table.isOpen());
  EXPECT_TRUE(closeFile(table).ok());

  AppendFile again;
  ASSERT_TRUE(openForAppend(file, again).ok());
  ASSERT_TRUE(appendBytes(again, "c,3\n").ok());
  ASSERT_TRUE(closeFile(again).ok());
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(file, content).ok());
  EXPECT_EQ(content.bytes(), "Key,Value\na,1\nb,2\nc,3\n");
}

TEST_F(PlatformFiles, ReadsAFileThatIsOpenForWriting) {
  const std::string file = path("open.xml");
  ASSERT_TRUE(writeWholeFile(file, "<Workbook/>").ok());
  AppendFile holder;
  ASSERT_TRUE(openForAppend(file, holder).ok());
  ReadBuffer content;
  EXPECT_TRUE(readWholeFile(file, content).ok());
  EXPECT_EQ(content.bytes(), "<Workbook/>");
  EXPECT_TRUE(writeWholeFile(file, "Key,Value\n").ok());
  EXPECT_TRUE(closeFile(holder).ok());
}

TEST_F(PlatformFiles, IdentityFollowsTheFileNotTheText) {
  ASSERT_TRUE(writeWholeFile(path("a.csv"), "Key,Value\n").ok());
  ASSERT_TRUE(writeWholeFile(path("b.csv"), "Key,Value\n").ok());
  FileIdentity a, dotA, b;
  ASSERT_TRUE(fileIdentity(path("a.csv"), a).ok());
  ASSERT_TRUE(fileIdentity(dir_ + "/./a.csv", dotA).ok());
  ASSERT_TRUE(fileIdentity(path("b.csv"), b).ok());
  EXPECT_EQ(a, dotA);
  EXPECT_FALSE(a == b);

  FileIdentity missing;
  EXPECT_FALSE(fileIdentity(path("none.csv"), missing).ok());
}

TEST_F(PlatformFiles, NamesDifferingInCaseAreOneFileWhereTheFileSystemIgnoresCase) {
  ASSERT_TRUE(writeWholeFile(path("Text.csv"), "Key,Value\n").ok());
  FileIdentity upper, lower;
  ASSERT_TRUE(fileIdentity(path("Text.csv"), upper).ok());
  if (!fileIdentity(path("text.csv"), lower).ok()) GTEST_SKIP() << "this file system tells case apart";
  EXPECT_EQ(upper, lower);
}

}  // namespace
}  // namespace langexport
