#pragma once
// The fixed places of a run, relative to the working directory.
#include <string_view>

namespace langexport {

// The two trees that make a folder a project folder.
inline constexpr std::string_view kDesignTree = "策划脚本";
inline constexpr std::string_view kToolTree = "工具库文件";

inline constexpr std::string_view kMappingWorkbookPath = "策划脚本/clientConfig/language.xml";
// Read in its place when it does not exist.
inline constexpr std::string_view kMappingWorkbookXlsxPath = "策划脚本/clientConfig/language.xlsx";
inline constexpr std::string_view kWorkbookListPath = "工具库文件/LuaConfig.txt";
// Data workbooks are named relative to the design tree.
inline constexpr std::string_view kDesignDir = "策划脚本/";
// Tables are "<table>.csv" in here; the tool never creates this folder.
inline constexpr std::string_view kTableDir = "工具库文件/client_csv_config/";
// One export at a time holds a lock on this file; not a table, as it does not end in ".csv".
inline constexpr std::string_view kRunLockPath = "工具库文件/client_csv_config/.langexport.lock";

}  // namespace langexport
