#include "check/reason_text.h"

#include <array>
#include <utility>

#include "platform/files.h"

namespace langexport {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The reasons as POSIX systems (strerror) and English Windows (FormatMessage, its final dot
// included) word them. A Chinese Windows words its own in Chinese already.
constexpr std::array<Pair, 19> kReasons = {{
    {"No such file or directory", "找不到该文件或文件夹"},
    {"The system cannot find the file specified.", "找不到该文件或文件夹"},
    {"The system cannot find the path specified.", "找不到该文件或文件夹"},
    // Wine words some of Windows' reasons its own way.
    {"File not found.", "找不到该文件或文件夹"},
    {"Path not found.", "找不到该文件或文件夹"},
    {"Not a directory", "路径中有一部分不是文件夹"},
    {"Permission denied", "没有访问权限"},
    {"Operation not permitted", "没有访问权限"},
    {"Access is denied.", "没有访问权限"},
    {"Access denied.", "没有访问权限"},
    {"Is a directory", "这是一个文件夹，不是文件"},
    {"No space left on device", "磁盘空间不足"},
    {"There is not enough space on the disk.", "磁盘空间不足"},
    {"Read-only file system", "文件系统是只读的"},
    {"The media is write protected.", "文件系统是只读的"},
    {"Text file busy", "文件正被其他程序使用"},
    {"The process cannot access the file because it is being used by another process.", "文件正被其他程序使用"},
    {"The process cannot access the file because another process has locked a portion of the file.",
     "文件正被其他程序使用"},
    {kNotARegularFile, "不是普通文件（而是管道、设备或文件夹）"},
}};

// The operations the file functions name before the path.
constexpr std::array<Pair, 5> kOperations = {{
    {"open ", "打开 "},
    {"read ", "读取 "},
    {"write ", "写入 "},
    {"close ", "关闭 "},
    {"stat ", "查看 "},
}};

}  // namespace

std::string reasonText(MessageLanguage language, std::string_view reason) {
  if (language == MessageLanguage::English) return std::string(reason);
  // The system's reason follows the last ": "; a path before it may hold one too.
  const std::size_t colon = reason.rfind(": ");
  if (colon == std::string_view::npos) return std::string(reason);
  const std::string_view systemReason = reason.substr(colon + 2);
  for (const auto& [english, chinese] : kReasons) {
    if (systemReason != english) continue;
    std::string_view what = reason.substr(0, colon);
    std::string out;
    for (const auto& [operation, name] : kOperations) {
      if (!what.starts_with(operation)) continue;
      out = name;
      what.remove_prefix(operation.size());
      break;
    }
    return out.append(what).append("：").append(chinese);
  }
  return std::string(reason);
}

}  // namespace langexport
