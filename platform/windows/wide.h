#pragma once
// Text at the edge of the Windows API: the tool's UTF-8 against the system's UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace langexport::windows {

// UTF-8 to UTF-16; invalid bytes become U+FFFD, as everywhere else in the system.
std::wstring widen(std::string_view utf8);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);

// The system's own text for an error code, in UTF-8, without the line end the
// system puts after it (the sentence keeps its single final period).
std::string systemReason(DWORD error);

}  // namespace langexport::windows
