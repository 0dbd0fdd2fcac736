#include "app/watch_paths.h"

#include <algorithm>

#include "config/paths.h"

namespace langexport {
namespace {


// `suffix` in lower case; only ASCII letters fold, as in Windows file names.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char fromText, char fromSuffix) {
    const char folded = fromText >= 'A' && fromText <= 'Z' ? static_cast<char>(fromText - 'A' + 'a') : fromText;
    return folded == fromSuffix;
  });
}

// Files an editor keeps beside the one it edits: Excel's lock file and save file, and
// those of other office programs.
bool isTemporary(std::string_view name) {
  return name.starts_with("~$") || name.starts_with(".~lock") || endsWithIgnoringCase(name, ".tmp");
}

}  // namespace

bool isWorkbookName(std::string_view path) {
  return endsWithIgnoringCase(path, ".xml") || endsWithIgnoringCase(path, ".xlsx") || endsWithIgnoringCase(path, ".xlsm");
}

bool startsRun(std::string_view relativePath) {
  const std::size_t slash = relativePath.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? relativePath : relativePath.substr(slash + 1);
  if (name.empty() || isTemporary(name)) return false;
  if (relativePath == kWorkbookListPath || relativePath == kDesignTree) return true;
  if (relativePath.size() <= kDesignTree.size() || !relativePath.starts_with(kDesignTree) ||
      relativePath[kDesignTree.size()] != '/') {
    return false;
  }
  // A name without a dot is most likely a folder: renamed or removed, it takes workbooks
  // with it, and the system does not always name them one by one.
  return isWorkbookName(name) || name.find('.') == std::string_view::npos;
}

}  // namespace langexport
