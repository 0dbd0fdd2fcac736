#pragma once
// Where a mapping's table lives, and which table names may be written at all.
#include <string>
#include <string_view>

namespace langexport {

// "工具库文件/client_csv_config/" + tableName + ".csv", by plain concatenation.
std::string tablePath(std::string_view tableName);

// The table name a path of tablePath gives back; a view into `path`.
std::string_view tableNameOf(std::string_view path);

// False for a name that could lead out of the table folder: a leading separator
// (absolute, rooted or UNC), a drive prefix, or a ".." component. "/" and "\" both
// separate, so one mapping workbook means the same on every system. Sub-folders
// are fine.
bool tableNameStaysInside(std::string_view tableName);

}  // namespace langexport
