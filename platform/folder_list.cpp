#include "platform/folder_list.h"

namespace langexport {

Status listFilesUnder(const std::string& folder, std::vector<std::string>& files) {
  // Sub-folders wait their turn on a list rather than on the call stack, so depth costs nothing.
  std::vector<std::string> pending{""};
  std::vector<FolderEntry> entries;
  while (!pending.empty()) {
    const std::string relative = std::move(pending.back());
    pending.pop_back();
    entries.clear();
    const Status listed = listFolder(relative.empty() ? folder : folder + "/" + relative, entries);
    if (!listed.ok()) {
      if (relative.empty()) return listed;
      continue;
    }
    for (const FolderEntry& entry : entries) {
      const std::string child = relative.empty() ? entry.name : relative + "/" + entry.name;
      if (entry.isFolder) {
        pending.push_back(child);
      } else if (entry.isFile) {
        files.push_back(child);
      }
    }
  }
  return Status::success();
}

}  // namespace langexport
