// Sharing rules that only Windows has: files held open by other programs.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace langexport {
namespace {

#if defined(_WIN32)

std::wstring wide(const std::filesystem::path& path) { return path.wstring(); }

std::string utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class HeldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / u8"langexport-held-工具库文件";
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    std::filesystem::create_directories(root_, ignored);
  }
  void TearDown() override {
    if (holder_ != INVALID_HANDLE_VALUE) ::CloseHandle(holder_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // Opens `path` the way another program would, with its own access and sharing.
  void hold(const std::string& path, DWORD access, DWORD share) {
    holder_ = ::CreateFileW(wide(std::filesystem::path(std::u8string(path.begin(), path.end()))).c_str(), access,
                            share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder_, INVALID_HANDLE_VALUE);
  }

  std::filesystem::path root_;
  HANDLE holder_ = INVALID_HANDLE_VALUE;
};

void expectOpenFailure(const Status& status, const std::string& path) {
  const std::string prefix = "open " + path + ": ";
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error.substr(0, prefix.size()), prefix) << status.error;
  EXPECT_GT(status.error.size(), prefix.size()) << status.error;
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
  hold(path, GENERIC_READ | GENERIC_WRITE, 0);
  AppendFile table;
  expectOpenFailure(openForAppend(path, table), path);
  EXPECT_FALSE(table.isOpen());
  ReadBuffer content;
  expectOpenFailure(readWholeFile(path, content), path);
  expectOpenFailure(writeWholeFile(path, "Key,Value\n"), path);
}

#else

TEST(HeldFiles, OnlyWindowsLocksFilesAgainstOtherPrograms) { GTEST_SKIP(); }

#endif

}  // namespace
}  // namespace langexport
