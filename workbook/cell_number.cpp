#include "workbook/cell_number.h"

#include <limits>

#include "xml/chars.h"

namespace langexport {
namespace {

// The ASCII blanks and the Unicode white space characters (Zs, NEL, line and paragraph separators).
bool isSpaceChar(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Length of the space character at the front of `text`, or 0.
std::size_t leadingSpace(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  char32_t c = 0;
  const std::size_t len = readUtf8(p, p + text.size(), c);
  return len != 0 && isSpaceChar(c) ? len : 0;
}

// Length of the space character at the back of `text`, or 0.
std::size_t trailingSpace(std::string_view text) {
  std::size_t start = text.size() - 1;
  // Step back over continuation bytes to the lead byte (at most three of them).
  while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const std::string_view last = text.substr(start);
  return leadingSpace(last) == last.size() ? last.size() : 0;
}

}  // namespace

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty()) {
    const std::size_t len = leadingSpace(text);
    if (len == 0) break;
    text.remove_prefix(len);
  }
  while (!text.empty()) {
    const std::size_t len = trailingSpace(text);
    if (len == 0) break;
    text.remove_suffix(len);
  }
  return text;
}

bool readIndex(std::string_view text, std::int64_t& value) {
  value = 0;
  if (text.empty()) return true;
  text = trimSpaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  // Gather the magnitude as unsigned so that the most negative value still fits.
  constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + 1;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude == kLimit) return false;
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

namespace {

std::int64_t readNumberOrZero(std::string_view text) {
  std::int64_t value = 0;
  return readIndex(text, value) ? value : 0;
}

}  // namespace

std::int64_t readMergeAcross(std::string_view text) { return readNumberOrZero(text); }

}  // namespace langexport
