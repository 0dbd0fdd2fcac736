#include "xlsx/plain_text.h"

#include <utility>

#include "simd/scan.h"
#include "xml/chars.h"

namespace langexport {
namespace {

// The character a predefined entity reference at `at` ("&amp;") stands for, and its length;
// 0 for any other reference, which the event loop reads.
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
      char c = 0;
      const std::size_t length = predefinedEntity(bytes, i, c);
      if (length == 0) return false;
      referenced = true;
      gathered.append(bytes.substr(piece, i - piece)).push_back(c);
      i += length;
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
