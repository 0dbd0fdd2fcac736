/*
 * Builds the help text in one of two languages as a single string. Both versions share the path
 * constants and lay out the folder list through place, so a moved path shows up in both. The
 * options are written out by hand in each, so a change to what parseCommandLine accepts, or to the
 * default form in chosenReportForm, has to be made in both texts. Nothing is printed here; the
 * caller writes the string.
 */
#include "app/help_text.h"

#include <cstddef>
#include <string_view>

#include "config/paths.h"
#include "text/display_columns.h"

namespace langexport {

namespace {

// One line of the project folder's layout: the path, then what it holds from column 38 on.
std::string place(std::string_view path, std::string_view what) {
  // With the two spaces of indent this puts the description after 38 columns, which leaves it 42
  // of the 80 a console line has.
  constexpr std::size_t kPathColumns = 36;
  // Measured in display columns because size() counts UTF-8 bytes, and a Chinese character has
  // three of those but fills two columns. Padding by bytes would shift the descriptions out of
  // line.
  const std::size_t columns = displayColumns(path);
  std::string line = "  ";
  line += path;
  // The comparison guards the subtraction, which is unsigned and would wrap to a huge count for a
  // long path. A path of 20 columns gets 16 spaces; one of 36 or more gets a single space, so its
  // description starts further right but never touches it. An empty path gets all 36, which makes
  // a continuation line.
  line.append(columns < kPathColumns ? kPathColumns - columns : 1, ' ');
  line += what;
  return line + "\n";
}

}  // namespace

std::string helpText(MessageLanguage language) {
  // Held as std::string so that + can join them to the literals around them. They stand in the
  // middle of wrapped sentences, so longer names push those lines towards the 80-column limit and
  // the breaks then need to move by hand.
  const std::string design(kDesignTree);
  const std::string tools(kToolTree);
  // Kept within 80 columns: it is read in a console window.
  if (language == MessageLanguage::Chinese) {
    // Neighbouring literals are joined before any + is applied, so each + here has a std::string
    // on one side; two literals with a + between them would not compile. A line holds at most 40
    // Chinese characters, as each fills two columns.
    return "用法：langexport [check [选项] | diff [--json] [--lang zh|en] |\n"
           "      watch [--lang zh|en]]\n"
           "      langexport -h | --help | --version\n"
           "\n"
           "把策划表（XML 电子表格 2003 或 .xlsx 工作簿）的文本列导出为游戏客户端读取的\n"
           "两列 Key,Value CSV 表格。\n"
           "\n"
           "它工作的项目文件夹里有：\n" +
           place(kDesignDir, "策划表（*.xml、*.xlsx）") +
           place(kMappingWorkbookPath, "映射表：工作表、键表头、值表头、表名") +
           place(kWorkbookListPath, "工作簿清单，每行 \"文件名:工作表名\"") +
           place(kTableDir, "导出的表格，<表名>.csv") +
           "可以在项目里的任意文件夹启动：它逐级往上找，找到最近的同时包含\n" +
           design + " 和 " + tools + " 的文件夹（没有的话，包含其中之一的）并在那里工作。\n"
           "\n"
           "命令：\n"
           "  （无）        把每张映射到的工作表导出到它的表格\n"
           "  check         检查策划数据并报告问题；不写任何表格\n"
           "    --format 形式  报告的形式：text、json、github（GitHub 工作流命令）、\n"
           "                  sarif、codequality（GitLab）或 junit；环境变量\n"
           "                  GITHUB_ACTIONS 为 true 时默认 github，否则 text\n"
           "    --json        即 --format json\n"
           "    --baseline 文件  只报告不在这份基线里的问题（退出码只看这些）\n"
           "    --write-baseline 文件  把这次全部问题的指纹写成基线文件\n"
           "    --lang zh|en  报告的语言（默认跟随系统）\n"
           "  diff          列出导出会改动的文本：每张表新增、删除、改动的键；不写任何\n"
           "                文件。提交前（svn commit、git commit 之前）看一眼\n"
           "    --json        以 JSON 输出\n"
           "    --lang zh|en  摘要的语言\n"
           "  watch         每次保存工作簿或清单后重新导出，随后列出检查新发现的\n"
           "                问题（按 Ctrl+C 结束）\n"
           "    --lang zh|en  这些问题和状态行的语言\n"
           "\n"
           "选项：\n"
           "  -h, --help    显示这段说明\n"
           "  --version     显示版本\n"
           "\n"
           "表格只会整张替换：要么是完整的旧表，要么是完整的新表。导出报告了问题时\n"
           "退出码为 1，按 Ctrl+C 中断时为 130（表格保持原样），否则为 0。\n";
  }
  // Any language other than Chinese gets this text. The mapping workbook's description is too long
  // for one line, so a second place with an empty path carries the rest under the same column.
  return "Usage: langexport [check [OPTIONS] | diff [--json] [--lang zh|en] |\n"
         "       watch [--lang zh|en]]\n"
         "       langexport -h | --help | --version\n"
         "\n"
         "Exports the text columns of the design workbooks (XML Spreadsheet 2003\n"
         "or .xlsx) into two-column Key,Value CSV tables for the game client.\n"
         "\n"
         "The project folder it works in holds:\n" +
         place(kDesignDir, "the design workbooks (*.xml, *.xlsx)") +
         place(kMappingWorkbookPath, "the mapping workbook: worksheet, key") +
         place("", "header, value header, table") +
         place(kWorkbookListPath, "the workbook list, \"file:worksheet\"") +
         place(kTableDir, "receives the tables, <table>.csv") +
         "It may be started in any folder inside the project: it walks up to the\n"
         "nearest folder that holds both " + design + " and " + tools + " (else either) and\n"
         "works there.\n"
         "\n"
         "Commands:\n"
         "  (none)        export every mapped worksheet into its table\n"
         "  check         check the design data and report problems; writes no table\n"
         "    --format FORM the report's form: text, json, github (workflow\n"
         "                  commands), sarif, codequality (GitLab) or junit;\n"
         "                  github where GITHUB_ACTIONS is true, else text\n"
         "    --json        the same as --format json\n"
         "    --baseline FILE  report only the findings not in this baseline (the\n"
         "                  exit status follows them alone)\n"
         "    --write-baseline FILE  write every finding's fingerprint to FILE\n"
         "    --lang zh|en  the report's language (default: the system's)\n"
         "  diff          show the texts an export would change: each table's keys\n"
         "                added, removed and changed; writes nothing. A look before\n"
         "                svn commit or git commit\n"
         "    --json        the changes as JSON\n"
         "    --lang zh|en  the summaries' language\n"
         "  watch         export again every time a workbook or list is saved, each\n"
         "                time followed by what the check finds new (Ctrl+C ends)\n"
         "    --lang zh|en  the language of those findings and the status lines\n"
         "\n"
         "Options:\n"
         "  -h, --help    show this text\n"
         "  --version     show the version\n"
         "\n"
         "Tables are replaced whole: each is the whole old table or the whole new one.\n"
         "An export exits with status 1 when it reported a problem, 130 when Ctrl+C\n"
         "stopped it (every table as it was), else 0.\n";
}

}  // namespace langexport
