/*
 * Turns raw character data and attribute values into the text they stand for. appendXmlText jumps
 * from one carriage return or '&' to the next and copies the bytes between them in whole runs.
 * Each '&' goes to readReference, which decodes a single reference and reports its value, its
 * length in the input and a status.
 */
#include "xml/text.h"

#include <cstdint>

#include "xml/chars.h"
#include "simd/scan.h"

namespace langexport {
namespace {

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// End of the name starting at text[i], or i when no name starts there.
std::size_t nameEnd(std::string_view text, std::size_t i) {
  const auto* base = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = base + text.size();
  std::size_t j = i;
  while (j < text.size()) {
    char32_t c = 0;
    const std::size_t len = readUtf8(base + j, end, c);
    if (len == 0) break;
    // The first character has the narrower rule: a digit may continue a name but not start one.
    if (j == i ? !isNameStartChar(c) : !isNameChar(c)) break;
    j += len;
  }
  return j;
}

}  // namespace

XmlReference readReference(std::string_view text, std::size_t i) {
  XmlReference ref;
  std::size_t j = i + 1;
  if (j < text.size() && text[j] == '#') {
    ++j;
    const bool hex = j < text.size() && text[j] == 'x';
    if (hex) ++j;
    const std::size_t first = j;
    std::uint32_t value = 0;
    for (; j < text.size(); ++j) {
      const int d = digitValue(text[j], hex);
      if (d < 0) break;
      // Past U+10FFFF the exact value no longer matters; keep it from wrapping.
      value = value > 0x10FFFF ? value : value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(d);
    }
    // Without a closing ';' the length covers just what was read; with one it is counted below.
    // "&#x41;" at i = 0 stops at j = 5 with value 65 and gets length 6.
    ref.length = j - i;
    if (j == first || j >= text.size() || text[j] != ';') {
      ref.status = XmlRefStatus::BadCharRef;
      return ref;
    }
    ref.length = j + 1 - i;
    const char32_t cp = value;
    // A surrogate number is no failure: "&#xD800;" reads as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      ref.value = 0xFFFD;
    } else if (isXmlChar(cp)) {
      ref.value = cp;
    } else {
      ref.status = XmlRefStatus::BadCharRef;
    }
    return ref;
  }
  const std::size_t e = nameEnd(text, j);
  ref.length = e - i;
  if (e == j) {
    ref.status = XmlRefStatus::NoName;
    return ref;
  }
  if (e >= text.size() || text[e] != ';') {
    ref.status = XmlRefStatus::NoSemicolon;
    return ref;
  }
  ref.length = e + 1 - i;
  const std::string_view name = text.substr(j, e - j);
  if (name == "lt") {
    ref.value = '<';
  } else if (name == "gt") {
    ref.value = '>';
  } else if (name == "amp") {
    ref.value = '&';
  } else if (name == "apos") {
    ref.value = '\'';
  } else if (name == "quot") {
    ref.value = '"';
  } else {
    ref.status = XmlRefStatus::Undefined;
  }
  return ref;
}

void appendXmlText(std::string& out, std::string_view raw, bool references) {
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  // With references off both search bytes are '\r', so an '&' is copied like any other byte.
  const char amp = references ? '&' : '\r';
  for (;;) {
    i = findEither(raw.data(), i, raw.size(), '\r', amp);
    if (i >= raw.size()) break;
    const char c = raw[i];
    if (c == '\r') {
      out.append(raw.substr(run, i - run));
      out.push_back('\n');
      // "\r\n" gives one line feed, and so does a '\r' alone.
      i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
      run = i;
    } else if (c == '&' && references) {
      out.append(raw.substr(run, i - run));
      if (isLineFeedReference(raw, i)) {
        out.push_back('\n');
        i += kLineFeedReference.size();
        run = i;
        continue;
      }
      const XmlReference ref = readReference(raw, i);
      char buf[4];
      out.append(buf, writeUtf8(ref.value, buf));
      // The status is not looked at here. The length is at least 1 for every status, so the loop
      // moves on. What a reference yields is not scanned again: "&#38;lt;" becomes "&lt;".
      i += ref.length;
      run = i;
    }
  }
  out.append(raw.substr(run));
}

}  // namespace langexport
