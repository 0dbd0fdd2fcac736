/*
 * Turns the English reasons for a failed read or decode into Chinese by looking them up in fixed
 * tables. reasonText tries the decoders' wordings first, through wordingOf and matchWording, which
 * also cut out the texts standing for each `%`; chineseOf then puts those into the Chinese
 * wording. A reason not found there is split by systemReasonText into operation, path and system
 * message, and one that is still unknown comes back unchanged. decodeFailureText builds on this
 * and adds where in the file or archive part the failure lies. The cut-out texts are views into
 * the reason, so it must outlive them.
 */
#include "check/reason_text.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "project/decode_report.h"
#include "text/escape.h"

namespace langexport {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The decoders' reasons (XML, workbook, .xlsx parts, zip archive) and the check's own. Reasons
// without a "%" are looked up whole first; then those with one, in order, so that a longer
// wording stands before a shorter one it begins with.
constexpr ReasonWording kDecoderReasons[] = {
    // The XML reader.
    {"\"--\" inside a comment", "注释里有 \"--\""},
    {"\"]]>\" outside a CDATA section", "CDATA 段之外出现了 \"]]>\""},
    {"'&' not followed by an entity name", "'&' 后面没有实体名"},
    {"',' and '|' mixed in one group", "同一组里混用了 ',' 和 '|'"},
    {"'<' in an attribute value", "属性值里有 '<'"},
    {"expected '('", "这里应为 '('"},
    {"expected ')*' closing mixed content", "这里应为结束混合内容的 ')*'"},
    {"expected ',', '|' or ')' in a content model", "内容模型里这里应为 ','、'|' 或 ')'"},
    {"expected '>' closing a markup declaration", "这里应为结束标记声明的 '>'"},
    {"expected EMPTY, ANY or '('", "这里应为 EMPTY、ANY 或 '('"},
    {"expected SYSTEM or PUBLIC", "这里应为 SYSTEM 或 PUBLIC"},
    {"expected a default value", "这里应为默认值"},
    {"expected a name", "这里应为名称"},
    {"expected a name or '(' in a content model", "内容模型里这里应为名称或 '('"},
    {"expected a name token", "这里应为名称记号"},
    {"expected a quoted literal", "这里应为带引号的字面量"},
    {"expected whitespace", "这里应为空白"},
    {"expected whitespace or '>' in an attribute list", "属性列表里这里应为空白或 '>'"},
    {"expected an element name", "这里应为元素名"},
    {"expected an attribute name", "这里应为属性名"},
    {"expected a notation name", "这里应为记法名"},
    {"expected the document type name", "这里应为文档类型名"},
    {"expected an entity name", "这里应为实体名"},
    {"expected '|' or ')'", "这里应为 '|' 或 ')'"},
    {"expected a name in mixed content", "混合内容里这里应为名称"},
    {"expected '|' or ')' in mixed content", "混合内容里这里应为 '|' 或 ')'"},
    {"invalid UTF-8", "不是有效的 UTF-8"},
    {"invalid character in a public identifier", "公共标识符里有无效字符"},
    {"invalid element name", "无效的元素名"},
    {"invalid end tag", "无效的结束标记"},
    {"invalid processing instruction target", "无效的处理指令目标"},
    {"malformed document type declaration", "文档类型声明格式错误"},
    {"malformed parameter entity reference", "参数实体引用格式错误"},
    {"parameter entity reference inside a declaration", "声明里有参数实体引用"},
    {"unexpected end of file", "文件意外结束"},
    {"unexpected end of file in an attribute value", "文件在属性值里意外结束"},
    {"unexpected markup after <!", "<! 之后有意外的标记"},
    {"unterminated CDATA section", "CDATA 段没有结束"},
    {"unterminated comment", "注释没有结束"},
    {"unterminated content model", "内容模型没有结束"},
    {"unterminated document type declaration", "文档类型声明没有结束"},
    {"unterminated entity value", "实体值没有结束"},
    {"unterminated literal", "字面量没有结束"},
    {"unterminated processing instruction", "处理指令没有结束"},
    {kCutShortReason, "文件在 XML 中途就结束了（可能还在保存中：请重新保存后再运行）"},
    // Parts of a zipped workbook, and the zip archive.
    {"the part ends in the middle of its XML", "该部件的 XML 没有结束就到了末尾"},
    {"the part holds no XML element", "该部件里没有任何 XML 元素"},
    {"the part is missing from the archive", "压缩包里缺少该部件"},
    {"its ZIP64 sizes are missing or damaged", "它的 ZIP64 大小缺失或已损坏"},
    {"the entry declares more than 1 GiB; refused", "该条目声明的大小超过 1 GiB，拒绝读取"},
    {"the entry declares over 1032 times its compressed size (a zip bomb?); refused",
     "该条目声明的大小超过其压缩大小的 1032 倍（是 zip 炸弹？），拒绝读取"},
    {"the entry inflates past its declared size", "该条目解压后超过了声明的大小"},
    {"the entry inflates to less than its declared size", "该条目解压后不足声明的大小"},
    {"the entry is encrypted", "该条目已加密"},
    {"the entry's CRC does not match its bytes", "该条目的 CRC 与内容不符"},
    {"the entry's bytes end before its declared size (the file is cut short)", "该条目的内容不足声明的大小（文件被截断了）"},
    {"the entry's compressed bytes are damaged", "该条目的压缩数据已损坏"},
    {"the entry's local header is missing (the file is cut short or damaged)", "该条目的本地文件头缺失（文件被截断或已损坏）"},
    {"the stored entry's two sizes differ", "未压缩条目的两个大小不一致"},
    {"the zip archive has no end record (the file is cut short or damaged)", "zip 压缩包没有结束记录（文件被截断或已损坏）"},
    {"the zip archive's ZIP64 end record is damaged", "zip 压缩包的 ZIP64 结束记录已损坏"},
    {"the zip archive's central directory is damaged", "zip 压缩包的中央目录已损坏"},
    {"the zip archive's central directory lies outside the file (the file is cut short or damaged)",
     "zip 压缩包的中央目录在文件之外（文件被截断或已损坏）"},
    // The project's loading and the check's own.
    {"the workbook holds no worksheet", "工作簿里没有工作表"},
    {kNoElementReason, "文件里没有任何 XML 元素"},
    {kEmptyFileReason, "文件是空的（可能还在保存中）"},
    // With a text they name.
    {"attribute % has no value", "属性 % 没有值"},
    {"end tag </%> without a start tag", "结束标记 </%> 没有对应的开始标记"},
    {"expected '>' after '/' in <%>", "<%> 里 '/' 之后应为 '>'"},
    {"expected '>' in </%>", "</%> 里应为 '>'"},
    {"expected </%>", "这里应为 </%>"},
    {"expected whitespace after <?%", "<?% 之后应为空白"},
    {"expected %", "这里应为 %"},
    {"invalid Index %", "无效的 Index %"},
    {"invalid cell reference %", "无效的单元格引用 %"},
    {"invalid character reference %", "无效的字符引用 %"},
    {"invalid character %", "无效字符 %"},
    {"invalid date %", "无效的日期 %"},
    {"invalid row number %", "无效的行号 %"},
    {"invalid shared string number %", "无效的共享字符串编号 %"},
    {"missing ';' after %", "% 之后缺少 ';'"},
    {"reserved processing instruction target %", "处理指令目标 % 是保留名"},
    {"shared string % does not exist (the workbook has %)", "共享字符串 % 不存在（工作簿只有 % 个）"},
    {"the entry uses compression method %, which is not supported (only stored and deflated)",
     "该条目使用压缩方法 %，不受支持（只支持不压缩和 deflate）"},
    {"the zip archive holds no Excel workbook (no %)", "zip 压缩包里没有 Excel 工作簿（没有 %）"},
    {"undefined entity %", "未定义的实体 %"},
    {"unexpected character in <%>", "<%> 里有意外的字符"},
    {"unexpected end of file in <%>", "文件在 <%> 里意外结束"},
    {"unexpected end of file, expected </%>", "文件意外结束，应为 </%>"},
    {"unsupported XML version %", "不支持的 XML 版本 %"},
    {"unsupported encoding %", "不支持的编码 %"},
    {"value of attribute % is not quoted", "属性 % 的值没有加引号"},
    {"worksheet % has no relationship %", "工作表 % 没有关系 %"},
};

// The reasons as POSIX systems (strerror) and English Windows (FormatMessage, its final dot
// included) word them. A Chinese Windows words its own in Chinese already.
constexpr std::array<Pair, 19> kSystemReasons = {{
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

// The texts `reason` gives for the "%"s of `english`, when it has that wording.
bool matchWording(std::string_view english, std::string_view reason, std::vector<std::string_view>& named) {
  // Cleared on each try because wordingOf passes the same vector for row after row. After a false
  // return it may still hold texts from a partial match, so read it only after true.
  named.clear();
  std::size_t percent = english.find('%');
  if (percent == std::string_view::npos) return english == reason;
  // Anchors the wording at the start of the reason. The search for later fixed pieces relies on
  // it: `at` begins right behind this prefix.
  if (!reason.starts_with(english.substr(0, percent))) return false;
  std::size_t at = percent;  // in `reason`: where the next named text begins
  while (percent != std::string_view::npos) {
    const std::size_t next = english.find('%', percent + 1);
    // The fixed piece between this `%` and the next, or up to the end of the wording. For "shared
    // string % does not exist (the workbook has %)" the pieces are " does not exist (the workbook
    // has " and then ")".
    const std::string_view fixed = english.substr(percent + 1, next == std::string_view::npos ? english.npos : next - percent - 1);
    if (next == std::string_view::npos) {
      // The last piece is anchored at the end, so the last named text takes all before it, even if
      // it holds the same characters. The size test keeps that piece from overlapping what is
      // already matched, which would make the length below wrap around. "expected </>" still
      // matches "expected </%>", with an empty name.
      if (reason.size() < at + fixed.size() || !reason.ends_with(fixed)) return false;
      named.push_back(reason.substr(at, reason.size() - fixed.size() - at));
      return true;
    }
    // An earlier named text ends at the first place its following piece occurs. In "shared string
    // 7 does not exist (the workbook has 5)" the search starts at 14 and finds the piece at 15,
    // which names "7"; `at` moves to 49, where "5" begins. Two adjacent `%` would give the first
    // an empty text.
    const std::size_t found = fixed.empty() ? at : reason.find(fixed, at);
    if (found == std::string_view::npos) return false;
    named.push_back(reason.substr(at, found - at));
    at = found + fixed.size();
    percent = next;
  }
  return false;
}

// The result points into the constant table, so it stays valid for the whole run. `named` has a
// meaning only when the result is not null.
const ReasonWording* wordingOf(std::string_view reason, std::vector<std::string_view>& named) {
  // Whole wordings get their own pass first, or "expected a name" could be taken by "expected %"
  // with "a name" as its text.
  for (const bool withText : {false, true}) {
    for (const ReasonWording& wording : kDecoderReasons) {
      if ((wording.english.find('%') != std::string_view::npos) != withText) continue;
      // The first match wins, so row order matters in the second pass: with "invalid character %"
      // above "invalid character reference %", a bad reference would be reported as a character
      // named "reference ...".
      if (matchWording(wording.english, reason, named)) return &wording;
    }
  }
  return nullptr;
}

// Named texts go in by position, so a Chinese wording must mention them in the same order as its
// English one.
std::string chineseOf(const ReasonWording& wording, const std::vector<std::string_view>& named) {
  std::string out;
  std::size_t k = 0;
  // Going byte by byte is sound for UTF-8, where the byte of `%` does not occur inside a longer
  // character. The loop runs over the wording alone, so a `%` within an inserted text is not
  // filled in again.
  for (const char c : wording.chinese) {
    // Once the named texts are used up, a further `%` is copied as it stands.
    if (c == '%' && k < named.size()) {
      out.append(named[k++]);
    } else {
      out += c;
    }
  }
  return out;
}

// "open <path>: <system reason>" in Chinese, when the system reason is known.
bool systemReasonText(std::string_view reason, std::string& out) {
  // The system's reason follows the last ": "; a path before it may hold one too.
  const std::size_t colon = reason.rfind(": ");
  if (colon == std::string_view::npos) return false;
  const std::string_view systemReason = reason.substr(colon + 2);
  for (const auto& [english, chinese] : kSystemReasons) {
    // The match is exact, final dot included: "Access is denied" without its dot is not
    // recognised. `out` is left untouched until a row matches.
    if (systemReason != english) continue;
    std::string_view what = reason.substr(0, colon);
    out.clear();
    for (const auto& [operation, name] : kOperations) {
      // Each operation in the table ends in a space, so removing it leaves the bare path. "open a:
      // b.xml: Permission denied" becomes "打开 a: b.xml：没有访问权限". Without a known operation, all the
      // text before the colon is kept.
      if (!what.starts_with(operation)) continue;
      out = name;
      what.remove_prefix(operation.size());
      break;
    }
    out.append(what).append("：").append(chinese);
    return true;
  }
  return false;
}

}  // namespace

std::string reasonText(MessageLanguage language, std::string_view reason) {
  if (language == MessageLanguage::English) return std::string(reason);
  std::vector<std::string_view> named;
  if (const ReasonWording* wording = wordingOf(reason, named)) return chineseOf(*wording, named);
  std::string out;
  if (systemReasonText(reason, out)) return out;
  // An unknown reason is shown in its own words, so a wording absent from the tables loses its
  // translation but not its content.
  return std::string(reason);
}

// Searches the decoders' table alone, so the system's reasons are not looked up here. The named
// texts are dropped; a caller gets the row with its `%` still in place.
const ReasonWording* reasonWording(std::string_view reason) {
  std::vector<std::string_view> named;
  return wordingOf(reason, named);
}

std::string decodeFailureText(MessageLanguage language, std::string_view bytes, const DecodeFailure& failure) {
  if (language == MessageLanguage::English) return describeDecodeFailure(bytes, failure);
  const std::string reason = reasonText(language, failure.reason);
  if (failure.inArchive) {
    // Without a part name there is no place to give, and the reason stands by itself.
    if (failure.part.empty()) return reason;
    const std::string line = failure.partLine > 0 ? " 第 " + std::to_string(failure.partLine) + " 行" : "";
    return escaped(failure.part, EscapeMode::FileBytes) + line + "：" + reason;
  }
  // Comes after the archive case, so a failure inside an archive keeps its own reason and part.
  // Here a fixed wording replaces failure.reason, and no line is given.
  if (failure.noElement) return reasonText(language, kNoElementReason);
  // The line is worked out from `bytes`, so they must be the same bytes whose decoding failed.
  return "XML 语法错误（第 " + std::to_string(decodeFailureFacts(bytes, failure).line) + " 行）：" + reason;
}

}  // namespace langexport
