/*
 * Works out the prefix that turns a path named from the project folder into one named from the
 * repository's top. The top is either given or found by climbing from the project folder, and both
 * are brought to one spelling first, because the comparison is plain text. The disk version only
 * supplies the environment value and the lookup.
 */
#include "app/report_root.h"

#include <algorithm>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace langexport {
namespace {

std::string withSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// `folder` below `top`, with a trailing "/"; nothing when it is not below it.
std::optional<std::string> below(const std::string& folder, const std::string& top) {
  if (folder == top) return std::string();
  // Comparing with the slash included keeps "/work/ab" from counting as below "/work/a";
  // "/work/a/b" below "/work/a" gives "b/".
  const std::string prefix = top.ends_with('/') ? top : top + "/";
  if (!folder.starts_with(prefix)) return std::nullopt;
  return folder.substr(prefix.size()) + "/";
}

}  // namespace

std::string projectPathInRepository(std::string_view projectFolder, const std::optional<std::string>& workspace,
                                    const HoldsEntry& holdsEntry) {
  const std::string project = withSlashes(projectFolder);
  // A non-empty workspace settles the answer: ".git" is not looked for, even when the project lies
  // outside it.
  if (workspace && !workspace->empty()) return below(project, withSlashes(*workspace)).value_or(std::string());
  std::string folder = project;
  for (;;) {
    if (holdsEntry(folder, ".git")) return below(project, folder).value_or(std::string());
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder.size() <= 1) return std::string();
    // "/a" climbs to "/", "C:/a" to "C:/"; a root climbs no further.
    const std::string parent = folder.substr(0, slash == 0 || folder[slash - 1] == ':' ? slash + 1 : slash);
    // "C:/" yields itself as parent, so without this test the loop would never end.
    if (parent == folder) return std::string();
    folder = parent;
  }
}

std::string projectPathInRepositoryOnDisk(std::string_view projectFolder) {
  return projectPathInRepository(projectFolder, environmentVariable("GITHUB_WORKSPACE"),
                                 [](std::string_view folder, std::string_view name) {
                                   const std::string path = childPath(folder, name);
                                   FileIdentity id;
                                   return folderExists(path) || fileIdentity(path, id).ok();
                                 });
}

}  // namespace langexport
