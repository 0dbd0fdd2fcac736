/*
 * Gives each test a folder of its own under the system's temp folder and, if wanted, makes it the
 * working directory. Both objects undo their work in their destructors, so a WorkingDir should be
 * declared after the ProjectDir it enters.
 */
#include "tests/support/project_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace langexport::testing {

std::filesystem::path utf8Path(std::string_view text) {
  // The char8_t text tells the path that the bytes are UTF-8; a plain char text would be read in
  // the system's own narrow encoding.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

ProjectDir::ProjectDir() {
  static std::atomic<int> serial{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() /
        ("langexport-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
    // Returns false when the folder already exists, so only a newly made one is taken; otherwise
    // the next serial number is tried.
    if (std::filesystem::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no fresh temp folder");
}

ProjectDir::~ProjectDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ProjectDir::at(std::string_view relative) const { return root_ / utf8Path(relative); }

void ProjectDir::write(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path path = at(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since the stream then stays in its failed state.
  if (!out) throw std::runtime_error("cannot write " + std::string(relative));
}

void ProjectDir::makeDir(std::string_view relative) const { std::filesystem::create_directories(at(relative)); }

std::optional<std::string> ProjectDir::read(std::string_view relative) const {
  std::ifstream in(at(relative), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ProjectDir::exists(std::string_view relative) const {
  std::error_code ignored;
  return std::filesystem::exists(at(relative), ignored);
}

void makeProjectTrees(const ProjectDir& dir) {
  dir.makeDir("策划脚本/clientConfig");
  dir.makeDir("工具库文件/client_csv_config");
}

// The old directory is stored before the body changes it; the destructor goes back there.
WorkingDir::WorkingDir(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

WorkingDir::~WorkingDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace langexport::testing
