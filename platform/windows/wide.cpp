#include "platform/windows/wide.h"

#include <climits>
#include <iterator>

namespace langexport::windows {

std::wstring widen(std::string_view utf8) {
  std::wstring out;
  if (utf8.empty() || utf8.size() > INT_MAX) return out;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (length <= 0) return out;
  out.resize(static_cast<std::size_t>(length));
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  std::string out;
  if (utf16.empty() || utf16.size() > INT_MAX) return out;
  const int size = static_cast<int>(utf16.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return out;
  out.resize(static_cast<std::size_t>(length));
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::string systemReason(DWORD error) {
  wchar_t buffer[512];
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // Language 0: the user's own language, so a Chinese system explains itself in Chinese.
  DWORD length = ::FormatMessageW(flags, nullptr, error, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  // The system ends its texts with CR LF (sometimes a space before it); a message line gets its own end.
  while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' ')) {
    --length;
  }
  if (length == 0) return "system error " + std::to_string(error);
  return narrow(std::wstring_view(buffer, length));
}

}  // namespace langexport::windows
