/*
 * Parses a text for format placeholders and written escapes, one starting byte at a time.
 * placeholderAt picks a case by that byte and hands `{` to braceAt and `%` to printfAt; the
 * header's nextPlaceholderAt calls it along the text and steps over what it found.
 * readPlaceholders and the written-alike comparison both run on that walk, so they agree on what
 * counts. Their results are views into the caller's text, and nothing is kept between calls.
 */
#include "check/placeholders.h"

#include <algorithm>
#include <tuple>

namespace langexport {
namespace {

// ASCII alone: no byte of a multi-byte UTF-8 character passes as a digit or letter, so `{名字}` is
// not a name and a Chinese character right after `%d` does not turn it into prose.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A brace's argument: digits, or a name of ASCII letters, digits, `_` and `.` not starting
// with a digit or a dot. Longer ones are prose in braces, not a name.
constexpr std::size_t kLongestBraceName = 64;

std::size_t digitsAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

// `{` at `at`: `{index[,align][:format]}` or `{name[:format]}`.
PlaceholderAt braceAt(std::string_view text, std::size_t at) {
  PlaceholderAt none;
  std::size_t p = at + 1;
  if (p >= text.size()) return none;
  Placeholder found;
  const std::size_t digits = digitsAt(text, p);
  if (digits > 0) {
    found.form = PlaceholderForm::BraceIndex;
    p += digits;
  } else if (isLetter(text[p]) || text[p] == '_') {
    found.form = PlaceholderForm::BraceName;
    while (p < text.size() && (isLetter(text[p]) || isDigit(text[p]) || text[p] == '_' || text[p] == '.')) ++p;
  } else {
    return none;
  }
  // Digits count toward the limit as letters do: 64 bytes of argument pass, 65 do not. Alignment
  // and format are outside the count.
  if (p - (at + 1) > kLongestBraceName) return none;
  found.name = text.substr(at + 1, p - (at + 1));
  // An alignment belongs to an index, so `{name,5}` stops at the comma and fails the closing-brace
  // test below. `{2,-5}` passes; `{2,}` does not, as a digit is required.
  if (found.form == PlaceholderForm::BraceIndex && p < text.size() && text[p] == ',') {
    ++p;
    if (p < text.size() && text[p] == '-') ++p;
    const std::size_t align = digitsAt(text, p);
    if (align == 0) return none;
    p += align;
  }
  if (p < text.size() && text[p] == ':') {
    // A format runs to the closing brace; a brace inside it is not one of the format's.
    while (p < text.size() && text[p] != '}' && text[p] != '{') ++p;
  }
  // In `{0:N{1}` the format stops at the second `{`, so the first brace yields nothing; the walk
  // then goes on one byte later and still finds `{1}`.
  if (p >= text.size() || text[p] != '}') return none;
  found.written = text.substr(at, p + 1 - at);
  return PlaceholderAt{p + 1 - at, false, 0, found};
}

bool isConversion(char c) {
  constexpr std::string_view kConversions = "diufFeEgGxXocs@";
  return kConversions.find(c) != std::string_view::npos;
}

// `%` at `at`: `%[position$][flags][width][.precision][length]conversion`.
PlaceholderAt printfAt(std::string_view text, std::size_t at) {
  PlaceholderAt none;
  std::size_t p = at + 1;
  Placeholder found;
  found.form = PlaceholderForm::Printf;
  const std::size_t position = digitsAt(text, p);
  // Digits are a position when `$` follows. In `%05d` it does not, and p stays put for the flag
  // and width steps to read them. `%0$s` fails later, since the `$` left after the flag is no
  // conversion.
  if (position > 0 && p + position < text.size() && text[p + position] == '$' && text[p] != '0') {
    found.form = PlaceholderForm::PrintfAt;
    found.name = text.substr(p, position);
    p += position + 1;
  }
  while (p < text.size() && (text[p] == '-' || text[p] == '+' || text[p] == '#' || text[p] == '0')) ++p;
  p += digitsAt(text, p);
  if (p < text.size() && text[p] == '.') {
    ++p;
    p += digitsAt(text, p);
  }
  const std::size_t lengthStart = p;
  if (p < text.size() && (text[p] == 'h' || text[p] == 'l')) {
    const char twice = text[p];
    ++p;
    if (p < text.size() && text[p] == twice) ++p;
  } else if (p < text.size() && text[p] == 'z') {
    ++p;
  }
  found.length = text.substr(lengthStart, p - lengthStart);
  if (p >= text.size() || !isConversion(text[p])) return none;
  // A letter right after it makes a word of prose ("50%off", "+20%Gold"), not a placeholder.
  if (p + 1 < text.size() && isLetter(text[p + 1])) return none;
  // Makes `%i` and `%d` one argument for sameArgument; the written comparison still tells them
  // apart, as it works on the text's own bytes.
  found.conversion = text[p] == 'i' ? 'd' : text[p];
  found.written = text.substr(at, p + 1 - at);
  return PlaceholderAt{p + 1 - at, false, 0, found};
}

}  // namespace

bool sameArgument(const Placeholder& a, const Placeholder& b) {
  return a.form == b.form && a.name == b.name && a.length == b.length && a.conversion == b.conversion;
}

bool mayHoldPlaceholders(std::string_view text) {
  for (const char c : text) {
    if (c == '{' || c == '%' || c == '\\') return true;
  }
  return false;
}

// `at` must lie inside the text, as its byte is read unchecked.
PlaceholderAt placeholderAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  const char next = at + 1 < text.size() ? text[at + 1] : '\0';
  // Taking both bytes at once makes `{{0}}` two escapes around a plain 0 instead of the
  // placeholder `{0}`.
  if ((c == '%' || c == '{' || c == '}' || c == '\\') && next == c) return PlaceholderAt{2, true, 0, {}};
  if (c == '\\' && (next == 'n' || next == 't')) return PlaceholderAt{2, true, next, {}};
  if (c == '{') return braceAt(text, at);
  if (c == '%') return printfAt(text, at);
  return PlaceholderAt{};
}

bool samePlaceholdersWritten(std::string_view a, std::string_view b) {
  std::vector<std::string_view> written;
  placeholdersWritten(a, written);
  return placeholdersWrittenAs(b, written);
}

void placeholdersWritten(std::string_view text, std::vector<std::string_view>& out) {
  out.clear();
  forEachPlaceholderAt(text, [&](std::size_t start, const PlaceholderAt& found) { out.push_back(text.substr(start, found.length)); });
}

bool placeholdersWrittenAs(std::string_view text, const std::vector<std::string_view>& written) {
  std::size_t at = 0;
  std::size_t start = 0;
  for (const std::string_view w : written) {
    const PlaceholderAt found = nextPlaceholderAt(text, at, start);
    if (found.length == 0 || text.substr(start, found.length) != w) return false;
  }
  // Anything left over means the text holds more than the list: `{0} {1}` against just `{0}` fails
  // here.
  return nextPlaceholderAt(text, at, start).length == 0;
}

// Must compare the same fields as sameArgument. `written` stays out, so `{0}` and `{0:N0}` rank as
// equal.
bool placeholderOrder(const Placeholder& a, const Placeholder& b) {
  return std::tie(a.form, a.name, a.length, a.conversion) < std::tie(b.form, b.name, b.length, b.conversion);
}

void readPlaceholders(std::string_view text, TextPlaceholders& out) {
  out.byName.clear();
  out.inOrder.clear();
  out.newlineEscapes = 0;
  out.tabEscapes = 0;
  forEachPlaceholderAt(text, [&out](std::size_t, const PlaceholderAt& found) {
    // Tested before isEscape because written breaks are escapes too; `%%` and the other doubles
    // fall through both branches uncounted.
    if (found.written != 0) {
      ++(found.written == 'n' ? out.newlineEscapes : out.tabEscapes);
    } else if (!found.isEscape) {
      (found.placeholder.form == PlaceholderForm::Printf ? out.inOrder : out.byName).push_back(found.placeholder);
    }
  });
  // Sorting lets `{1} {0}` and `{0} {1}` compare equal across languages; inOrder stays unsorted
  // because printf arguments are taken by their place in the text.
  std::sort(out.byName.begin(), out.byName.end(), placeholderOrder);
}

}  // namespace langexport
