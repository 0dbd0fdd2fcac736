#include "xlsx/plain_text.h"

#include <cstdint>
#include <utility>

#include "simd/scan.h"
#include "xml/chars.h"
#include "xml/text.h"

namespace langexport {
namespace {

// The character a predefined entity reference at `at` ("&amp;") stands for, and its length;
// 0 for any other reference.
std::size_t predefinedEntity(std::string_view bytes, std::size_t at, char& c) {
  using namespace std::string_view_literals;
  constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;"sv, '&'}, {"&lt;"sv, '<'}, {"&gt;"sv, '>'}, {"&quot;"sv, '"'}, {"&apos;"sv, '\''}};
  const std::string_view rest = bytes.substr(at);
  for (const auto& [name, stands] : kEntities) {
    if (rest.starts_with(name)) {
      c = stands;
      return name.size();
    }
  }
  return 0;
}

// Whether `p` starts a character reference of five decimal digits ("&#25991;"), most of them
// (the CJK characters, the full-width signs); its value then in `value`.
inline bool fiveDigitReference(const char* p, const char* end, std::uint32_t& value) {
  if (end - p < 8 || p[7] != ';') return false;
  const auto digit = [](char d) { return static_cast<std::uint32_t>(static_cast<unsigned char>(d - '0')); };
  const std::uint32_t d0 = digit(p[2]), d1 = digit(p[3]), d2 = digit(p[4]), d3 = digit(p[5]), d4 = digit(p[6]);
  if (!((d0 < 10) & (d1 < 10) & (d2 < 10) & (d3 < 10) & (d4 < 10))) return false;
  value = d0 * 10000 + d1 * 1000 + d2 * 100 + d3 * 10 + d4;
  return true;
}

// A character reference at `p` ("&#25991;", "&#x4E2D;") of up to six digits, as
// readReference reads it: its length and the character (a surrogate's stands as U+FFFD); 0
// for any other shape and for a character XML does not allow. Workbooks written with every
// character past ASCII so spell their texts almost wholly in these.
inline std::size_t characterReference(const char* p, const char* end, char32_t& c) {
  constexpr std::ptrdiff_t kMostDigits = 6;  // U+10FFFF is seven decimal digits: readReference's
  if (end - p < 4 || p[1] != '#') return 0;
  std::uint32_t value = 0;
  const char* q = p + 7;  // on the ';'
  if (!fiveDigitReference(p, end, value)) {
    const char* first = p + 2;
    q = first;
    if (*q == 'x') {
      first = ++q;
      for (; q != end && q - first <= kMostDigits; ++q) {
        const char d = *q;
        const char lower = static_cast<char>(d | 0x20);
        std::uint32_t v = 0;
        if (d >= '0' && d <= '9') {
          v = static_cast<std::uint32_t>(d - '0');
        } else if (lower >= 'a' && lower <= 'f') {
          v = static_cast<std::uint32_t>(lower - 'a' + 10);
        } else {
          break;
        }
        value = value * 16 + v;
      }
    } else {
      for (; q != end && q - first <= kMostDigits && *q >= '0' && *q <= '9'; ++q) {
        value = value * 10 + static_cast<std::uint32_t>(*q - '0');
      }
    }
    if (q == first || q - first > kMostDigits || q == end || *q != ';') return 0;
  }
  if (value >= 0xD800 && value <= 0xDFFF) {
    c = 0xFFFD;
  } else if (isXmlChar(value)) {
    c = value;
  } else {
    return 0;
  }
  return static_cast<std::size_t>(q + 1 - p);
}

// The run of references from `i` (on a '&') resolved onto `gathered`, `i` moved past them;
// false at one that is none of those above (the event loop reads it: an undefined entity, a
// character reference of more digits or of a character XML does not allow).
bool appendReferences(std::string_view bytes, std::size_t& i, std::string& gathered) {
  const char* p = bytes.data() + i;
  const char* const end = bytes.data() + bytes.size();
  // Resolved here first and joined to `gathered` a stretch at a time.
  constexpr std::size_t kStretch = 256;
  char resolved[kStretch];
  std::size_t filled = 0;
  bool ok = true;
  do {
    if (filled > kStretch - 4) {
      gathered.append(resolved, filled);
      filled = 0;
    }
    char32_t c = 0;
    std::size_t length = characterReference(p, end, c);
    if (length != 0) {
      filled += writeUtf8(c, resolved + filled);
    } else {
      char ascii = 0;
      length = predefinedEntity(bytes, static_cast<std::size_t>(p - bytes.data()), ascii);
      if (length == 0) {
        ok = false;
        break;
      }
      resolved[filled++] = ascii;
    }
    p += length;
  } while (p != end && *p == '&');
  gathered.append(resolved, filled);
  i = static_cast<std::size_t>(p - bytes.data());
  return ok;
}

}  // namespace

bool scanPlainText(std::string_view bytes, std::size_t& i, std::string& gathered, std::size_t& piece, bool& referenced) {
  const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
  for (;;) {
    // Texts run long (much of them CJK): the wide scan, tabs and line feeds passed here.
    i = textStopWide(bytes.data(), i, bytes.size());
    if (i >= bytes.size()) return false;
    const unsigned char b = base[i];
    if (b == '\t' || b == '\n') {
      ++i;
    } else if (b >= 0x80) {
      char32_t c = 0;
      const std::size_t length = readUtf8(base + i, base + bytes.size(), c);
      if (length == 0 || !isXmlChar(c)) return false;
      i += length;
    } else if (b == '&') {
      referenced = true;
      gathered.append(bytes.substr(piece, i - piece));
      // References mostly come in runs (whole words spelt in character references).
      if (!appendReferences(bytes, i, gathered)) return false;
      piece = i;
    } else {
      return b == '<';
    }
  }
}

bool finishPlainText(std::string_view bytes, std::size_t from, std::size_t& i, std::string& resolved, bool& referenced) {
  std::size_t piece = from;
  referenced = false;
  if (!scanPlainText(bytes, i, resolved, piece, referenced)) return false;
  if (referenced) resolved.append(bytes.substr(piece, i - piece));
  return true;
}

}  // namespace langexport
