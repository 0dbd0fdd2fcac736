#pragma once
// Where a CI report's paths start. Findings name files from the project folder; GitHub's
// annotations and GitLab's reports name them from the repository's top folder, which may
// hold the project further down.
#include <optional>
#include <string>
#include <string_view>

#include "app/project_folder.h"

namespace langexport {

// The project folder's path below the folder the report names files from: $GITHUB_WORKSPACE
// when set (`workspace`), else the nearest folder upward holding ".git" (a folder, or a file
// in a worktree), else the project folder itself. "" when they are one folder, else
// "sub/folder/" ("/" separated, also on Windows). A workspace the project is not inside
// names files from the project folder.
std::string projectPathInRepository(std::string_view projectFolder, const std::optional<std::string>& workspace,
                                    const HoldsEntry& holdsEntry);

// The same, asking the environment and the disk.
std::string projectPathInRepositoryOnDisk(std::string_view projectFolder);

}  // namespace langexport
