#include "platform/windows_names.h"

#include <array>

namespace langexport {
namespace {

// "/" separates folders, so it is refused only where it leaves an empty name (checked apart).
bool refusedCharacter(unsigned char c) {
  return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '\\' || c == '|' || c == '?' || c == '*';
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The names are reserved whatever follows the first dot: "con.txt" is the device too.
bool isDeviceName(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  std::string upperStem;
  for (const char c : stem) upperStem += upper(c);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : kPlain) {
    if (upperStem == device) return true;
  }
  return upperStem.size() == 4 && (upperStem.starts_with("COM") || upperStem.starts_with("LPT")) &&
         upperStem[3] >= '1' && upperStem[3] <= '9';
}

std::optional<WindowsNameFault> componentFault(std::string_view name) {
  if (name.empty()) return WindowsNameFault{WindowsNameFault::Character, "/"};
  if (isDeviceName(name)) return WindowsNameFault{WindowsNameFault::DeviceName, std::string(name)};
  if (name.back() == '.' || name.back() == ' ') {
    return WindowsNameFault{WindowsNameFault::TrailingDotOrSpace, std::string(name)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<WindowsNameFault> windowsNameFault(std::string_view tableName) {
  if (tableName.empty()) return std::nullopt;  // the export's own rule for it holds
  for (const char c : tableName) {
    if (refusedCharacter(static_cast<unsigned char>(c))) {
      return WindowsNameFault{WindowsNameFault::Character, std::string(1, c)};
    }
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i <= tableName.size(); ++i) {
    if (i != tableName.size() && tableName[i] != '/') continue;
    if (auto fault = componentFault(tableName.substr(start, i - start))) return fault;
    start = i + 1;
  }
  return std::nullopt;
}

}  // namespace langexport
