#pragma once
// The process's working folder. Paths are UTF-8 with "/" as separator, also on Windows.
#include <string>

#include "platform/status.h"

namespace langexport {

// The absolute path of the working folder, without a trailing "/" (except for a root).
Status currentWorkingFolder(std::string& out);

// Whether `path` names an existing folder (false for files and for paths that cannot be read).
bool folderExists(const std::string& path);

// Makes `path` the working folder; failure text "chdir <path>: <system reason>".
Status changeWorkingFolder(const std::string& path);

}  // namespace langexport
