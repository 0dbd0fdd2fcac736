#pragma once
// Whether a table name can be a file name on Windows, where the tables are read: the same
// mapping workbook must write the same tables on every system.
#include <optional>
#include <string>
#include <string_view>

namespace langexport {

struct WindowsNameFault {
  enum Kind {
    Character,           // `part` is a character Windows refuses in a file name
    DeviceName,          // `part` is a folder or file name Windows keeps for a device (CON, COM1, ...)
    TrailingDotOrSpace,  // `part` is a folder or file name ending in a dot or a space, which Windows drops
  };
  Kind kind = Character;
  std::string part;
};

// The first reason `tableName` (folders separated by "/") can't name a file on Windows, if any.
std::optional<WindowsNameFault> windowsNameFault(std::string_view tableName);

}  // namespace langexport
