#include "workbook/cell_text.h"

#include <string_view>

#include "simd/scan.h"
#include "xml/chars.h"
#include "xml/text.h"

namespace langexport {

std::size_t readCellTextFrom(const char* s, std::size_t start, std::size_t i, std::size_t n, std::string& resolved,
                             bool& rewritten) {
  const std::string_view document(s, n);
  const auto* bytes = reinterpret_cast<const unsigned char*>(s);
  rewritten = false;
  std::size_t run = start;  // start of the bytes not yet copied to `resolved`
  for (;; i = textStopWide(s, i, n)) {
    if (i >= n) return 0;
    const char c = s[i];
    if (c == '<') break;
    if (c == '\n' || c == '\t') {
      ++i;
    } else if (c == '&') {
      if (!rewritten) {
        resolved.clear();
        rewritten = true;
      }
      resolved.append(s + run, i - run);
      if (isLineFeedReference(document, i)) {
        resolved.push_back('\n');
        i += kLineFeedReference.size();
      } else {
        const XmlReference ref = readReference(document, i);
        if (ref.status != XmlRefStatus::Ok) return 0;
        char utf8[4];
        resolved.append(utf8, writeUtf8(ref.value, utf8));
        i += ref.length;
      }
      run = i;
    } else if (c == ']') {
      if (n - i > 2 && s[i + 1] == ']' && s[i + 2] == '>') return 0;
      ++i;
    } else if (bytes[i] >= 0x80) {
      // What the block scan leaves to a closer look: two- and four-byte sequences, the
      // three-byte ones near U+FFFF, and faults.
      char32_t cp = 0;
      const std::size_t length = readUtf8(bytes + i, bytes + n, cp);
      if (length == 0 || !isXmlChar(cp)) return 0;
      i += length;
    } else {
      return 0;  // any other control byte, the carriage return included
    }
  }
  if (rewritten) resolved.append(s + run, i - run);
  return i;
}

std::size_t readCellText(const char* s, std::size_t i, std::size_t n, std::string& resolved, bool& rewritten) {
  // Texts that come this far are mostly long: wide blocks pay off.
  return readCellTextFrom(s, i, textStopWide(s, i, n), n, resolved, rewritten);
}

}  // namespace langexport
