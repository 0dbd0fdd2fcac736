#pragma once
// Listing what a folder holds, for finding files that no longer belong to a run.
#include <string>
#include <vector>

#include "platform/status.h"

namespace langexport {

// Adds to `files` every regular file under `folder` (a UTF-8 path with "/" separators),
// sub-folders included, as a path relative to it with "/" separators, in no set order.
// Symbolic links are not followed. A folder that can't be opened gives its failure
// ("open <folder>: <system reason>"); sub-folders that can't be opened are passed over.
Status listFilesUnder(const std::string& folder, std::vector<std::string>& files);

}  // namespace langexport
