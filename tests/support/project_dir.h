#pragma once
// A scratch project folder for one test, removed again at the end. Paths are
// UTF-8 texts relative to the folder, "/" separated, as the tool itself uses.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace langexport::testing {

// A path from UTF-8 text on every system.
std::filesystem::path utf8Path(std::string_view text);
// The path as UTF-8 text on every system.
std::string utf8Text(const std::filesystem::path& path);

class ProjectDir {
 public:
  // Creates a fresh, empty folder under the system's temp folder.
  ProjectDir();
  ~ProjectDir();
  ProjectDir(const ProjectDir&) = delete;
  ProjectDir& operator=(const ProjectDir&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path at(std::string_view relative) const;

  // Writes the file, creating the folders above it.
  void write(std::string_view relative, std::string_view bytes) const;
  void makeDir(std::string_view relative) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> read(std::string_view relative) const;
  bool exists(std::string_view relative) const;

 private:
  std::filesystem::path root_;
};

// The two trees of a project with an empty table folder.
void makeProjectTrees(const ProjectDir& dir);

// Changes the working directory for the life of the object.
class WorkingDir {
 public:
  explicit WorkingDir(const std::filesystem::path& dir);
  ~WorkingDir();
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace langexport::testing
