#include "app/watch_paths.h"

#include <gtest/gtest.h>

#include <string_view>

namespace langexport {
namespace {

TEST(WatchPaths, WhichChangesStartARun) {
  struct Case {
    std::string_view path;
    bool starts;
  };
  const Case cases[] = {
      {"策划脚本/道具表.xml", true},
      {"策划脚本/界面/界面文本.xml", true},
      {"策划脚本/clientConfig/language.xml", true},
      {"策划脚本/clientConfig/language.xlsx", true},
      {"策划脚本/道具表.xlsx", true},
      {"策划脚本/~$道具表.xlsx", false},
      {"策划脚本/道具表.XML", true},
      {"策划脚本/界面", true},   // a folder renamed or removed takes its workbooks along
      {"策划脚本", true},        // the whole design tree gone or back
      {"工具库文件/LuaConfig.txt", true},
      // Temporary files of editors and of Excel's save.
      {"策划脚本/~$道具表.xml", false},
      {"策划脚本/.~lock.道具表.xml#", false},
      {"策划脚本/道具表.xml.tmp", false},
      {"策划脚本/界面/BOOK1.TMP", false},
      {"策划脚本/~$界面", false},
      // Not workbooks, not the list, or outside the watched files.
      {"策划脚本/说明.docx", false},
      {"策划脚本/道具表.xml.bak", false},
      {"策划脚本x/道具表.xml", false},
      {"策划脚本/", false},
      {"工具库文件/client_csv_config/item_name.csv", false},
      {"工具库文件/client_csv_config", false},
      {"工具库文件/LuaConfig.txt.bak", false},
      {"工具库文件/luaconfig.txt", false},
      {"工具库文件", false},
      {"道具表.xml", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(startsRun(c.path), c.starts) << c.path;
}

TEST(WatchPaths, WorkbookNamesEndInXmlInAnyCase) {
  EXPECT_TRUE(isWorkbookName("a/道具表.xml"));
  EXPECT_TRUE(isWorkbookName("B.XmL"));
  EXPECT_FALSE(isWorkbookName("xml"));
  EXPECT_FALSE(isWorkbookName("a.xml/b"));
  EXPECT_TRUE(isWorkbookName("a.xlsx"));
  EXPECT_TRUE(isWorkbookName("a.XLSM"));
  EXPECT_FALSE(isWorkbookName("a.xls"));
}

}  // namespace
}  // namespace langexport
