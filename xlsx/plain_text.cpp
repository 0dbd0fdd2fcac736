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

// A character reference at `at` ("&#25991;", "&#x4E2D;") of up to six digits, as
// readReference reads it: its length and the character (a surrogate's stands as U+FFFD); 0
// for any other shape and for a character XML does not allow. Workbooks written with every
// character past ASCII so spell their texts almost wholly in these.
inline std::size_t characterReference(std::string_view bytes, std::size_t at, char32_t& c) {
  constexpr std::size_t kMostDigits = 6;  // U+10FFFF is seven decimal digits: readReference's
  const std::size_t n = bytes.size();
  std::size_t j = at + 2;
  if (j >= n || bytes[at + 1] != '#') return 0;
  std::uint32_t value = 0;
  std::size_t first = j;
  if (bytes[j] == 'x') {
    first = ++j;
    for (; j < n && j - first <= kMostDigits; ++j) {
      const char d = bytes[j];
      std::uint32_t v = 0;
      if (d >= '0' && d <= '9') {
        v = static_cast<std::uint32_t>(d - '0');
      } else if ((d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
        v = static_cast<std::uint32_t>((d | 0x20) - 'a' + 10);
      } else {
        break;
      }
      value = value * 16 + v;
    }
  } else {
    for (; j < n && j - first <= kMostDigits && bytes[j] >= '0' && bytes[j] <= '9'; ++j) {
      value = value * 10 + static_cast<std::uint32_t>(bytes[j] - '0');
    }
  }
  if (j == first || j - first > kMostDigits || j >= n || bytes[j] != ';') return 0;
  if (value >= 0xD800 && value <= 0xDFFF) {
    c = 0xFFFD;
  } else if (isXmlChar(value)) {
    c = value;
  } else {
    return 0;
  }
  return j + 1 - at;
}

// The reference at `at` resolved onto `gathered`; its length, or 0 when it is none of those
// above (the event loop reads it: an undefined entity, a character reference of more digits
// or of a character XML does not allow).
inline std::size_t appendReference(std::string_view bytes, std::size_t at, std::string& gathered) {
  char32_t c = 0;
  if (const std::size_t length = characterReference(bytes, at, c); length != 0) {
    char utf8[4];
    gathered.append(utf8, writeUtf8(c, utf8));
    return length;
  }
  char ascii = 0;
  const std::size_t length = predefinedEntity(bytes, at, ascii);
  if (length != 0) gathered.push_back(ascii);
  return length;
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
      do {
        const std::size_t length = appendReference(bytes, i, gathered);
        if (length == 0) return false;
        i += length;
      } while (i < bytes.size() && base[i] == '&');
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
