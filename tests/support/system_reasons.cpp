#include "tests/support/system_reasons.h"

#include <array>

#include "platform/files.h"
#include "tests/support/project_dir.h"

namespace langexport::testing {
namespace {

constexpr const char* kPosixMissing = "No such file or directory";

// The reason the platform gives when reading `path` fails.
std::string reasonReading(const std::string& path) {
  ReadBuffer ignored;
  const Status status = readWholeFile(path, ignored);
  const std::string prefix = "open " + path + ": ";
  return status.error.size() > prefix.size() ? status.error.substr(prefix.size()) : std::string();
}

// Asked of the platform once: a missing file in an existing folder, and one in a missing folder.
const std::array<std::string, 2>& missingReasons() {
  static const std::array<std::string, 2> reasons = [] {
    const ProjectDir dir;
    const std::string root = utf8Text(dir.root());
    return std::array<std::string, 2>{reasonReading(root + "/none.txt"), reasonReading(root + "/none/none.txt")};
  }();
  return reasons;
}

}  // namespace

std::string withPosixReasons(std::string text) {
  for (const std::string& reason : missingReasons()) {
    if (reason.empty() || reason == kPosixMissing) continue;
    const std::string from = ": " + reason;
    const std::string to = std::string(": ") + kPosixMissing;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

}  // namespace langexport::testing
