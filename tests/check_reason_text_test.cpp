/*
 * Tests that a failure's reason has a Chinese wording, first by example and then by reading the
 * decoders' own sources. The example test sends fixed reasons through reasonText in both
 * languages. The second test lets FailureSites scan the source text for reasons written out at
 * failure sites, puts "X" where a value is filled in, and looks each sample up with reasonWording.
 * A reason added to a decoder without a Chinese entry therefore fails here, with the reason in the
 * message.
 */
#include "check/reason_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tests/support/project_dir.h"

namespace langexport {
namespace {

// For the rows that must pass through untranslated, `chinese` repeats `reason`.
struct Case {
  std::string reason;
  std::string chinese;
};

// The system's reasons after the operation and path, and the decoders' reasons whole.
TEST(ReasonText, CommonReasonsInChinese) {
  // Built from the constant, so the case follows the constant's text if that is changed.
  const std::string notRegular = "read 策划脚本/a.xml: " + std::string(kNotARegularFile);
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
      {"the workbook holds no worksheet", "工作簿里没有工作表"},
      {"invalid character U+0001", "无效字符 U+0001"},
      {"invalid character reference &#1;", "无效的字符引用 &#1;"},
      {"shared string 9 does not exist (the workbook has 3)", "共享字符串 9 不存在（工作簿只有 3 个）"},
      {"missing ';' after &amp", "&amp 之后缺少 ';'"},
      {"expected an element name", "这里应为元素名"},
      {"expected </Cell>", "这里应为 </Cell>"},
      {"the zip archive holds no Excel workbook (no xl/workbook.xml)", "zip 压缩包里没有 Excel 工作簿（没有 xl/workbook.xml）"},
      {"unexpected end of file in an attribute value", "文件在属性值里意外结束"},
      // Unknown reasons, and a Chinese Windows's own wording, stay as they are.
      {"open a: Too many open files", "open a: Too many open files"},
      {"open a: 系统找不到指定的文件。", "open a: 系统找不到指定的文件。"},
      {"a reason no decoder gives", "a reason no decoder gives"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reasonText(MessageLanguage::Chinese, c.reason), c.chinese) << c.reason;
    // English gives the reason back unchanged, for the known reasons as well as the unknown ones.
    EXPECT_EQ(reasonText(MessageLanguage::English, c.reason), c.reason) << c.reason;
  }
  // A null wording is how the lookup says that no entry fits; the source-reading test below relies
  // on it.
  EXPECT_EQ(reasonWording("a reason no decoder gives"), nullptr);
}

// The failure sites of the decoders, read from their sources: every call that makes a failure
// with a reason written out, and every reason assigned. A reason's texts from elsewhere (a
// name, a number, a quoted value) stand as "X".
class FailureSites {
 public:
  // Comments are cut once, up front, so that a call, a quote or a parenthesis mentioned in one is
  // not taken for code by the searches.
  explicit FailureSites(std::string source) : s_(withoutComments(std::move(source))) {}

  // Works on plain text, without parsing C++: it finds each listed call by its name and each
  // "reason =" by its spelling. The set folds reasons given at several sites into one.
  std::set<std::string> reasons() const {
    std::set<std::string> found;
    // A helper that takes a written reason under a name not listed here goes unseen until its name
    // is added.
    for (const std::string_view callee : {"fail", "failAt", "failHere", "failCutShort", "partFailure", "archiveFailure",
                                          "scanUntil", "located", "name", "expect"}) {
      const std::string call = std::string(callee) + "(";
      // The reader's helpers that say what they expected: name(r, k, "an element name").
      const std::string prefix = callee == "name" || callee == "expect" ? "expected " : "";
      for (std::size_t at = s_.find(call); at != std::string::npos; at = s_.find(call, at + 1)) {
        // The name must not be the tail of a longer one: "rename(" contains "name(" but is another
        // function.
        if (at > 0 && isIdentifier(s_[at - 1])) continue;
        // `call` ends with its parenthesis, so at + size - 1 is the index of that parenthesis: for
        // "fail(" found at 10 it is 14.
        const std::vector<std::string> arguments = split(argumentsAt(at + call.size() - 1), ",");
        // The last argument holding a quote is taken as the reason, wherever it stands in the
        // list. Calls and declarations without a literal leave this null and add nothing.
        const std::string* last = nullptr;
        for (const std::string& argument : arguments) {
          if (argument.find('"') != std::string::npos) last = &argument;
        }
        if (last != nullptr) addBranches(prefix, *last, found);
      }
    }
    for (std::size_t at = s_.find("reason ="); at != std::string::npos; at = s_.find("reason =", at + 1)) {
      const std::size_t end = s_.find(';', at);
      // "reason =" is 8 characters long, so the expression runs from at + 8 up to the semicolon.
      addBranches("", s_.substr(at + 8, end - at - 8), found);
    }
    return found;
  }

 private:
  // The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
  // can be where char is signed.
  static bool isIdentifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  // The index just past the literal that starts at `at` (a '"' or '\'').
  static std::size_t pastLiteral(const std::string& s, std::size_t at) {
    // A backslash takes the next character with it, so \" does not end the literal. For an
    // unclosed literal the result lies past the end of the text; callers test their index against
    // the size before they read on.
    std::size_t k = at + 1;
    while (k < s.size() && s[k] != s[at]) k += s[k] == '\\' ? 2 : 1;
    return k + 1;
  }

  // Literals are copied whole, so that "a//b" inside quotes is not cut as a comment.
  static std::string withoutComments(std::string s) {
    std::string out;
    for (std::size_t k = 0; k < s.size();) {
      // A single quote after a hexadecimal digit is a digit separator, as in 1'000, and opens no
      // literal.
      if (s[k] == '"' || (s[k] == '\'' && (k == 0 || !std::isxdigit(static_cast<unsigned char>(s[k - 1]))))) {
        const std::size_t end = pastLiteral(s, k);
        out.append(s, k, end - k);
        k = end;
      } else if (s.compare(k, 2, "//") == 0) {
        // Stops at the line break without skipping it, so the next round copies it and the lines
        // stay apart.
        k = s.find('\n', k);
        if (k == std::string::npos) k = s.size();
      } else {
        out += s[k++];
      }
    }
    return out;
  }

  // The text between the parenthesis at `open` and its match.
  std::string argumentsAt(std::size_t open) const {
    // The parenthesis at `open` is counted first and makes the depth 1, so the one that brings it
    // back to 0 is its match. Parentheses inside literals are stepped over.
    int depth = 0;
    for (std::size_t k = open; k < s_.size();) {
      const char c = s_[k];
      if (c == '"' || c == '\'') {
        k = pastLiteral(s_, k);
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return s_.substr(open + 1, k - open - 1);
      ++k;
    }
    // No match found: the empty text holds no literal, so the caller records no reason.
    return "";
  }

  // `text` cut at every one of `separators` that stands outside brackets and literals ("::" is none).
  static std::vector<std::string> split(const std::string& text, std::string_view separators) {
    // Starting with one part means that text without a separator comes back whole as a single
    // part; addBranches tells a plain expression from a condition by that.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (std::size_t k = 0; k < text.size();) {
      const char c = text[k];
      if (c == '"' || c == '\'') {
        const std::size_t end = pastLiteral(text, k);
        parts.back().append(text, k, end - k);
        k = end;
        continue;
      }
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
      // A colon with another colon on either side belongs to "::", so std::string is not cut where
      // a condition's branches are separated.
      const bool scope = c == ':' && ((k + 1 < text.size() && text[k + 1] == ':') || (k > 0 && text[k - 1] == ':'));
      if (depth == 0 && separators.find(c) != std::string_view::npos && !scope) {
        parts.emplace_back();
      } else {
        parts.back() += c;
      }
      ++k;
    }
    return parts;
  }

  // Drops the outer quotes and the backslash of an escape, so \" becomes a plain quote, as in the
  // reason at run time.
  static std::string unquoted(std::string_view literal) {
    std::string out;
    for (std::size_t k = 1; k + 1 < literal.size(); ++k) {
      if (literal[k] == '\\' && k + 2 < literal.size()) ++k;
      out += literal[k];
    }
    return out;
  }

  // Each value a condition may give (`a ? "x" : "y"`), as a sample of the reason.
  static void addBranches(const std::string& prefix, const std::string& expression, std::set<std::string>& found) {
    const std::vector<std::string> parts = split(expression, "?:");
    // `a ? "x" : "y"` splits into three parts, and part 0 is the condition, so the walk starts at
    // 1. An expression without a condition is its own part 0.
    for (std::size_t k = parts.size() == 1 ? 0 : 1; k < parts.size(); ++k) {
      std::string sample = prefix;
      bool literal = false;
      // `"shared string " + n + " does not exist"` becomes "shared string X does not exist".
      for (const std::string& piece : split(parts[k], "+")) {
        const std::size_t first = piece.find_first_not_of(" \n\t");
        if (first != std::string::npos && piece[first] == '"') {
          // Literals written side by side are one string to the compiler, so they are joined
          // without an X between them.
          for (std::size_t q = piece.find('"'); q != std::string::npos; q = piece.find('"', q)) {
            const std::size_t end = pastLiteral(piece, q);
            sample += unquoted(std::string_view(piece).substr(q, end - q));
            q = end;
          }
          literal = true;
        } else {
          sample += "X";
        }
      }
      // A branch made only of variables says nothing about the wording and is dropped.
      if (literal) found.insert(sample);
    }
  }

  std::string s_;
};

TEST(ReasonText, EveryReasonTheDecodersGiveHasItsChinese) {
  namespace fs = std::filesystem;
  std::set<std::string> reasons;
  for (const char* room : {"xml", "workbook", "xlsx", "zip"}) {
    // Looks at the files directly inside each folder, not in subfolders.
    for (const fs::directory_entry& entry : fs::directory_iterator(testing::utf8Path(LANGEXPORT_SOURCE_DIR) / room)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      // The extra parentheses around the first iterator keep the line from being parsed as a
      // function declaration.
      const FailureSites sites(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      for (const std::string& reason : sites.reasons()) reasons.insert(reason);
    }
  }
  // A named constant shows no literal where it is used, so this reason is added by hand.
  reasons.insert(std::string(kCutShortReason));
  // The walk finds the sites it should: some of each decoder.
  EXPECT_GT(reasons.size(), 70u);
  // Samples with and without an X, one of them with the "expected " prefix, show that the walk
  // still reads the sources as meant.
  for (const char* known : {"invalid Index X", "the entry is encrypted", "the part holds no XML element",
                            "expected an element name", "shared string X does not exist (the workbook has X)"}) {
    EXPECT_TRUE(reasons.count(known)) << known;
  }
  for (const std::string& reason : reasons) {
    const ReasonWording* wording = reasonWording(reason);
    EXPECT_NE(wording, nullptr) << "no Chinese for the reason \"" << reason << "\"";
    // The expectation above does not stop the test, and the wording is read through the pointer
    // below.
    if (wording == nullptr) continue;
    // A reason written out whole has an entry of its own, not one that takes part of it for a name.
    if (reason.find('X') == std::string::npos) {
      EXPECT_EQ(wording->english, reason) << "no Chinese of its own for the reason \"" << reason << "\"";
    }
    EXPECT_NE(reasonText(MessageLanguage::Chinese, reason), reason) << reason;
  }
}

}  // namespace
}  // namespace langexport
