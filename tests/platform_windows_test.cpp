// Sharing rules that only Windows has: files held open by other programs.
#include "platform/files.h"
#include "platform/table_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace langexport {
namespace {

#if defined(_WIN32)

std::wstring wide(const std::filesystem::path& path) { return path.wstring(); }

// In C++20 u8string() yields char8_t text, which does not convert to std::string, so the bytes are
// copied one by one.
std::string utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Gives each test an empty folder and at most one foreign handle. The folder name is the same for
// each test, so SetUp first clears whatever an earlier run left there.
class HeldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / u8"langexport-held-工具库文件";
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    std::filesystem::create_directories(root_, ignored);
  }
  void TearDown() override {
    // The handle must go before the folder: Windows refuses to delete a file held open without
    // delete sharing, and remove_all would leave it behind.
    if (holder_ != INVALID_HANDLE_VALUE) ::CloseHandle(holder_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // Opens `path` the way another program would, with its own access and sharing.
  void hold(const std::string& path, DWORD access, DWORD share) {
    // Going through u8string makes the path be decoded as UTF-8; a plain char string would be read
    // in the system's code page and spoil the Chinese names.
    holder_ = ::CreateFileW(wide(std::filesystem::path(std::u8string(path.begin(), path.end()))).c_str(), access,
                            share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder_, INVALID_HANDLE_VALUE);
  }

  std::filesystem::path root_;
  // INVALID_HANDLE_VALUE means nothing is held. A test that closes the handle itself must put this
  // value back, or TearDown would close it a second time.
  HANDLE holder_ = INVALID_HANDLE_VALUE;
};

void expectOpenFailure(const Status& status, const std::string& path) {
  const std::string prefix = "open " + path + ": ";
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error.substr(0, prefix.size()), prefix) << status.error;
  EXPECT_GT(status.error.size(), prefix.size()) << status.error;
  // System messages on Windows usually end in a line break, which must not reach the error text.
  EXPECT_EQ(status.error.find_first_of("\r\n"), std::string::npos) << status.error;
  EXPECT_EQ(status.error.find(".."), std::string::npos) << status.error;
}

TEST_F(HeldFiles, WorkbookOpenInASpreadsheetProgramIsStillRead) {
  const std::string path = utf8(root_) + "/策划脚本.xml";
  ASSERT_TRUE(writeWholeFile(path, "<Workbook/>").ok());
  // A spreadsheet program keeps its document open for writing and lets others only read.
  hold(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(path, content).ok());
  EXPECT_EQ(content.bytes(), "<Workbook/>");
}

TEST_F(HeldFiles, LockedTableFailsToOpenWithTheSystemReason) {
  const std::string path = utf8(root_) + "/表.csv";
  ASSERT_TRUE(writeWholeFile(path, "Key,Value\n").ok());
  // Share mode 0 lets nobody else open the file, so appending, reading and writing must each fail
  // at the open step.
  hold(path, GENERIC_READ | GENERIC_WRITE, 0);
  AppendFile table;
  expectOpenFailure(openForAppend(path, table), path);
  EXPECT_FALSE(table.isOpen());
  ReadBuffer content;
  expectOpenFailure(readWholeFile(path, content), path);
  expectOpenFailure(writeWholeFile(path, "Key,Value\n"), path);
}

// A program that holds the table without letting it be deleted (as a spreadsheet program
// does) keeps a new file from taking its place: the replacement tries again for a while.
TEST_F(HeldFiles, ReplacingAHeldTableWaitsForItsRelease) {
  const std::string table = utf8(root_) + "/表.csv";
  const std::string newFile = utf8(root_) + "/.langexport-0-1.new";
  ASSERT_TRUE(writeWholeFile(table, "Key,Value\nold\n").ok());
  ASSERT_TRUE(writeWholeFile(newFile, "Key,Value\nnew\n").ok());
  hold(table, GENERIC_READ, FILE_SHARE_READ);
  // The handle is let go about 300 ms in, while the replacement below is already trying, so
  // success shows that it retried.
  std::thread release([this] {
    ::Sleep(300);
    ::CloseHandle(holder_);
    holder_ = INVALID_HANDLE_VALUE;
  });
  const Status replaced = replaceWithNewFile(newFile, table);
  // Joining before the checks also ensures that holder_ is reset before TearDown looks at it.
  release.join();
  EXPECT_TRUE(replaced.ok()) << replaced.error;
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(table, content).ok());
  EXPECT_EQ(content.bytes(), "Key,Value\nnew\n");
}

TEST_F(HeldFiles, ReplacingATableHeldForLongFailsUnderTheTablesName) {
  const std::string table = utf8(root_) + "/表.csv";
  const std::string newFile = utf8(root_) + "/.langexport-0-1.new";
  ASSERT_TRUE(writeWholeFile(table, "Key,Value\nold\n").ok());
  ASSERT_TRUE(writeWholeFile(newFile, "Key,Value\nnew\n").ok());
  hold(table, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
  expectOpenFailure(probeReplaceable(table), table);
  const Status replaced = replaceWithNewFile(newFile, table);
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.error.rfind("replace " + table + ": ", 0), 0u) << replaced.error;
  ::CloseHandle(holder_);
  holder_ = INVALID_HANDLE_VALUE;
  ReadBuffer content;
  ASSERT_TRUE(readWholeFile(table, content).ok());
  EXPECT_EQ(content.bytes(), "Key,Value\nold\n");
}

// A program holding the table without delete sharing keeps its rename from working: the
// probe at the open finds it, after the same tries as the rename, and passes once it lets go.
TEST_F(HeldFiles, ATableHeldWithoutDeleteSharingIsFoundAtTheOpen) {
  const std::string table = utf8(root_) + "/表.csv";
  ASSERT_TRUE(writeWholeFile(table, "Key,Value\nold\n").ok());
  hold(table, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  expectOpenFailure(probeReplaceable(table), table);
  std::thread release([this] {
    ::Sleep(300);
    ::CloseHandle(holder_);
    holder_ = INVALID_HANDLE_VALUE;
  });
  const Status probed = probeReplaceable(table);
  release.join();
  EXPECT_TRUE(probed.ok()) << probed.error;
}

// Names the system would refuse only at the rename are refused when the table is opened.
TEST_F(HeldFiles, NamesTheSystemRefusesFailTheOpen) {
  const std::string folder = utf8(root_) + "/";
  for (const std::string& leaf : {std::string(300, 'u') + ".csv", std::string("CON.csv"), std::string("sub/aux.csv"),
                                 std::string("a?b.csv"), std::string("a|b.csv")}) {
    expectOpenFailure(checkTableName(folder, folder + leaf), folder + leaf);
  }
  for (const std::string& leaf : {std::string(200, 'u') + ".csv", std::string("表.csv"), std::string("con1.csv")}) {
    const Status checked = checkTableName(folder, folder + leaf);
    EXPECT_TRUE(checked.ok()) << checked.error;
  }
}

#else

TEST(HeldFiles, OnlyWindowsLocksFilesAgainstOtherPrograms) { GTEST_SKIP(); }

#endif

}  // namespace
}  // namespace langexport
