#include "platform/environment.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace langexport {

std::optional<std::string> environmentVariable(const std::string& name) {
  const std::wstring wideName = windows::widen(name);
  std::wstring value;
  for (;;) {
    // Zero means unset, or set to empty; only the error code tells them apart.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD needed = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    value.resize(needed);
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    if (length < needed) {
      value.resize(length);
      return windows::narrow(value);
    }
  }
}

}  // namespace langexport
