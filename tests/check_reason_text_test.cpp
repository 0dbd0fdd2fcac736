/*
 * Checks that reasonText gives a Chinese reader a Chinese form of lines built as "verb path:
 * reason", and gives an English reader the line unchanged. One table serves both languages, since
 * the English result expected is simply the input. POSIX and Windows wordings of one failure lead
 * to the same Chinese phrase.
 */
#include "check/reason_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace langexport {
namespace {

struct Case {
  std::string reason;
  // Equal to the reason where there is no translation: the line then comes back whole, so even its
  // "open" stays English.
  std::string chinese;
};

TEST(ReasonText, CommonSystemReasonsInChinese) {
  // Built from the constant, so this case follows any rewording of it.
  const std::string notRegular = "read 策划脚本/a.xml: " + std::string(kNotARegularFile);
  // In "stat a:b: ..." the path holds a colon itself, so the first colon does not end the path.
  const std::vector<Case> cases = {
      {"open 策划脚本/a.xml: No such file or directory", "打开 策划脚本/a.xml：找不到该文件或文件夹"},
      {"open 策划脚本/a.xml: The system cannot find the file specified.", "打开 策划脚本/a.xml：找不到该文件或文件夹"},
      {"open 策划脚本/a.xml: The system cannot find the path specified.", "打开 策划脚本/a.xml：找不到该文件或文件夹"},
      {"open 策划脚本/a.xml: Permission denied", "打开 策划脚本/a.xml：没有访问权限"},
      {"open 策划脚本/a.xml: Access is denied.", "打开 策划脚本/a.xml：没有访问权限"},
      {"read 策划脚本/a.xml: Is a directory", "读取 策划脚本/a.xml：这是一个文件夹，不是文件"},
      {"write a: No space left on device", "写入 a：磁盘空间不足"},
      {"write a: There is not enough space on the disk.", "写入 a：磁盘空间不足"},
      {"open a: Read-only file system", "打开 a：文件系统是只读的"},
      {"open a: The media is write protected.", "打开 a：文件系统是只读的"},
      {"open 策划脚本/a.xml: The process cannot access the file because it is being used by another process.",
       "打开 策划脚本/a.xml：文件正被其他程序使用"},
      {notRegular, "读取 策划脚本/a.xml：不是普通文件（而是管道、设备或文件夹）"},
      {"stat a:b: No such file or directory", "查看 a:b：找不到该文件或文件夹"},
      // Unknown reasons, and a Chinese Windows's own wording, stay as they are.
      {"open a: Too many open files", "open a: Too many open files"},
      {"open a: 系统找不到指定的文件。", "open a: 系统找不到指定的文件。"},
      {"the workbook holds no worksheet", "the workbook holds no worksheet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reasonText(MessageLanguage::Chinese, c.reason), c.chinese) << c.reason;
    EXPECT_EQ(reasonText(MessageLanguage::English, c.reason), c.reason) << c.reason;
  }
}

}  // namespace
}  // namespace langexport
