#include "app/project_folder.h"

#include <algorithm>

#include "config/paths.h"
#include "platform/folders.h"

namespace langexport {
namespace {

constexpr std::string_view kProjectMarks[] = {kDesignTree, kToolTree};

// How many leading bytes form the root the walk must not climb above: "/", "C:/" or "C:",
// or "//server/share" (a share's parent is no folder one can open).
std::size_t rootLength(std::string_view path) {
  if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
    std::size_t server = path.find('/', 2);
    if (server == std::string_view::npos) return path.size();
    std::size_t share = path.find('/', server + 1);
    return share == std::string_view::npos ? path.size() : share;
  }
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) return path.size() >= 3 && path[2] == '/' ? 3 : 2;
  return !path.empty() && path[0] == '/' ? 1 : 0;
}

}  // namespace

std::string childPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::optional<std::string> findProjectFolder(std::string_view start, const HoldsEntry& holdsEntry) {
  const std::size_t root = rootLength(start);
  std::string_view folder = start;
  while (folder.size() > root && folder.back() == '/') folder.remove_suffix(1);
  // The nearest folder that holds either tree, unless one further up holds both: a backup
  // copy of the design tree inside the project (with a 策划脚本 of its own) must not win.
  std::optional<std::string> nearestWithEither;
  for (;;) {
    int held = 0;
    for (std::string_view mark : kProjectMarks) held += holdsEntry(folder, mark) ? 1 : 0;
    if (held == 2) return std::string(folder);
    if (held == 1 && !nearestWithEither) nearestWithEither = std::string(folder);
    if (folder.size() <= root) return nearestWithEither;
    std::size_t slash = folder.rfind('/');
    // A relative start climbs to its first component and stops there.
    if (slash == std::string_view::npos) return nearestWithEither;
    folder = folder.substr(0, std::max(slash, root));
    while (folder.size() > root && folder.back() == '/') folder.remove_suffix(1);
  }
}

std::optional<std::string> findProjectFolderOnDisk(std::string_view start) {
  return findProjectFolder(start, [](std::string_view folder, std::string_view name) {
    return folderExists(childPath(folder, name));
  });
}

}  // namespace langexport
