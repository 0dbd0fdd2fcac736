// An interrupt during an export, inside the process: every system's handler (Windows'
// console events included, which a test cannot send) ends in requestInterrupt. A program of
// its own, since the request, once made, stays for the life of the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run.h"
#include "platform/interrupt.h"
#include "tests/support/project_dir.h"
#include "tests/support/workbook_xml.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace langexport {
namespace {

using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;

TEST(ExportInterrupt, AnInterruptMidRunAbandonsItAndEveryTableStaysOld) {
  ProjectDir dir;
  testing::makeProjectTrees(dir);
  dir.write("策划脚本/clientConfig/language.xml",
            mappingXml({{"道具", "id", "名称", "item_name"}, {"道具", "id", "描述", "item_desc"}}));
  dir.write("工具库文件/LuaConfig.txt", "items.xml:道具\n");
  dir.write("策划脚本/items.xml", workbookXml({dataSheet("道具", {"id", "名称", "描述"}, {{{"1"}, {"剑"}, {"木剑"}}})}));
  dir.write("工具库文件/client_csv_config/item_name.csv", "Key,Value\nold,name\n");
  dir.write("工具库文件/client_csv_config/item_desc.csv", "Key,Value\nold,desc\n");
  testing::WorkingDir cd(dir.root());
  ASSERT_TRUE(installInterruptHandler().ok());

  // The interrupt lands once the first table has its rows.
  int asked = 0;
  ExportOptions options;
  options.stopRequested = [&asked] {
    if (++asked == 3) {
#ifndef _WIN32
      ::raise(SIGTERM);  // through the installed handler
#else
      requestInterrupt();
#endif
    }
    return interruptRequested();
  };
  const ExportOutcome outcome = exportProject(Startup{}, options);
  EXPECT_TRUE(outcome.abandoned);
  EXPECT_GE(asked, 3);
#ifndef _WIN32
  EXPECT_EQ(interruptExitStatus(), 128 + SIGTERM);
#else
  EXPECT_EQ(interruptExitStatus(), 130);
#endif
  EXPECT_EQ(dir.read("工具库文件/client_csv_config/item_name.csv"), "Key,Value\nold,name\n");
  EXPECT_EQ(dir.read("工具库文件/client_csv_config/item_desc.csv"), "Key,Value\nold,desc\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir.at("工具库文件/client_csv_config"))) {
    const std::string name = testing::utf8Text(entry.path().filename());
    EXPECT_TRUE(name.ends_with(".csv")) << name << " left behind";
  }
}

}  // namespace
}  // namespace langexport
