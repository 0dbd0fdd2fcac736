#pragma once
// Finding the project folder from wherever the tool was started inside it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace langexport {

// Whether `folder` holds a folder called `name`.
using HoldsEntry = std::function<bool(std::string_view folder, std::string_view name)>;

// Walks up from `start` (absolute, UTF-8, "/" separated; "/...", "C:/..." or "//server/share/...")
// and returns the first folder, `start` included, that holds both 策划脚本 and 工具库文件, else
// the first that holds either. Nothing when no folder up to the root does. Returned folders have no trailing "/" except a root.
std::optional<std::string> findProjectFolder(std::string_view start, const HoldsEntry& holdsEntry);

// The same search asking the disk.
std::optional<std::string> findProjectFolderOnDisk(std::string_view start);

// `folder` + "/" + `name`, without doubling the slash of a root such as "/" or "C:/".
std::string childPath(std::string_view folder, std::string_view name);

}  // namespace langexport
