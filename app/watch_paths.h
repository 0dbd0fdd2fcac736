#pragma once
// Which changes in the project folder call for a new export.
#include <string_view>

namespace langexport {

// True for a workbook ("*.xml", any case) or a folder (a name without a dot) under
// "策划脚本/", the design tree itself, and the workbook list "工具库文件/LuaConfig.txt";
// false for the table folder "工具库文件/client_csv_config/", anything else, and temporary
// files ("~$…", ".~lock…", "….tmp"). `relativePath` is "/" separated, relative to the
// project folder.
bool startsRun(std::string_view relativePath);

// Whether the path's name ends in ".xml", ".xlsx" or ".xlsm", in any case.
bool isWorkbookName(std::string_view path);

}  // namespace langexport
