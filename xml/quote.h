#pragma once
// Texts from a file quoted inside a failure reason, which must stay on one line.
#include <string>
#include <string_view>

namespace langexport {

// `text` between double quotes, with control characters escaped: \n, \t, \r, and any other
// byte below 0x20 or 0x7F as \xHH (two lowercase hex digits). Every other byte, a backslash
// or a quote included, stands as it is.
std::string quoteFileText(std::string_view text);

// The same escapes without the quotes, for a text that stands on its own (a sheet name).
std::string escapeFileText(std::string_view text);

}  // namespace langexport
