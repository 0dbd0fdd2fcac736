/*
 * Converts between table names and file paths, and tests names for ways out of the table folder.
 * It works on the text alone and asks nothing of the file system. tablePath does not test its
 * name, so a caller has to ask tableNameStaysInside itself.
 */
#include "rules/table_path.h"

#include "config/paths.h"

namespace langexport {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "..", and also what Windows turns into ".." by dropping trailing dots and spaces
// (".. ", "..."): only dots and spaces, at least two dots.
bool climbsUp(std::string_view component) {
  int dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  // A single "." or an empty component passes, as neither leaves the folder.
  return dots >= 2;
}

}  // namespace

std::string tablePath(std::string_view tableName) {
  std::string path;
  path.reserve(kTableDir.size() + tableName.size() + 4);
  path.append(kTableDir).append(tableName).append(".csv");
  return path;
}

std::string_view tableNameOf(std::string_view path) {
  if (path.starts_with(kTableDir)) path.remove_prefix(kTableDir.size());
  if (path.ends_with(".csv")) path.remove_suffix(4);
  return path;
}

bool tableNameStaysInside(std::string_view tableName) {
  if (!tableName.empty() && isSeparator(tableName[0])) return false;
  if (tableName.size() >= 2 && isAsciiLetter(tableName[0]) && tableName[1] == ':') return false;
  std::size_t start = 0;
  // Runs one step past the end so that the last component is tested too: for "a/..", i = 1 tests
  // "a" and i = 4 tests "..".
  for (std::size_t i = 0; i <= tableName.size(); ++i) {
    if (i == tableName.size() || isSeparator(tableName[i])) {
      if (climbsUp(tableName.substr(start, i - start))) return false;
      start = i + 1;
    }
  }
  return true;
}

}  // namespace langexport
