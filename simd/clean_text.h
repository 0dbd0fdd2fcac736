#pragma once
// A text with its line breaks taken out, written 16 bytes at a time: every "\n" and
// "\r\n" removed, a lone "\r" kept.
#include <cstddef>
#include <string_view>

namespace langexport {

// Bytes past the written end that writeCleaned may overwrite.
inline constexpr std::size_t kCleanSlack = 16;

// Writes `text` less its line breaks at `out` and returns its end. Stores whole blocks, so
// up to kCleanSlack bytes past that end may be overwritten; `text` is never read past its end.
char* writeCleaned(char* out, std::string_view text);

// The same, one byte at a time: the plain form writeCleaned must agree with.
char* writeCleanedBytes(char* out, std::string_view text);

}  // namespace langexport
