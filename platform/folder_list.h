#pragma once
// Listing what a folder holds, for finding files that no longer belong to a run.
#include <string>
#include <vector>

#include "platform/status.h"

namespace langexport {

// Adds to `files` every regular file under `folder` (a UTF-8 path with "/" separators),
// sub-folders included, as a path relative to it with "/" separators, in no set order.
// Links are not followed. A folder that can't be opened gives its failure
// ("open <folder>: <system reason>"); sub-folders that can't be opened are passed over.
Status listFilesUnder(const std::string& folder, std::vector<std::string>& files);

// One entry of a folder, as the system lists it.
struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a real folder, not a link to one
  bool isFile = false;    // a regular file
};

// The entries of one folder, "." and ".." left out; the platform's part of listFilesUnder.
Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries);

}  // namespace langexport
