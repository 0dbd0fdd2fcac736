#include "check/near_match.h"

#include <string>
#include <vector>

#include "text/utf8_step.h"

namespace langexport {

namespace {

// Invalid bytes are kept apart from every real code point.
constexpr char32_t kInvalidBase = 0x110000;

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Zero-width space and the byte-order mark count too: pasted texts bring them and,
// like the others, they cannot be seen in a cell.
bool isWhiteSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

char32_t halfWidth(char32_t c) { return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c; }

char32_t lowerCase(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

namespace {

// A text cut into its visible characters and the spacing between them: gaps[i] is the
// spacing before visible[i], gaps.back() the spacing after the last one.
struct Shape {
  std::vector<char32_t> visible;
  std::vector<std::u32string> gaps = {std::u32string()};
};

Shape shapeOf(std::string_view text) {
  Shape shape;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    const char32_t c = step.valid ? step.codePoint : kInvalidBase + static_cast<unsigned char>(text[i]);
    if (step.valid && (isLineBreak(c) || isWhiteSpace(c))) {
      shape.gaps.back() += c;
    } else {
      shape.visible.push_back(c);
      shape.gaps.emplace_back();
    }
    i += step.valid ? step.length : 1;
  }
  return shape;
}

std::u32string only(const std::u32string& gap, bool lineBreaks) {
  std::u32string out;
  for (const char32_t c : gap)
    if (isLineBreak(c) == lineBreaks) out += c;
  return out;
}

// Compares the spacing of one gap: line breaks by themselves, then the rest, where an
// ideographic space standing for a blank is a full-width difference.
void compareGaps(const std::u32string& a, const std::u32string& b, NearMatch& found) {
  if (a == b) return;
  if (only(a, true) != only(b, true)) found.lineBreak = true;
  const std::u32string spacesA = only(a, false);
  const std::u32string spacesB = only(b, false);
  if (spacesA == spacesB) return;
  bool widthOnly = spacesA.size() == spacesB.size();
  for (std::size_t i = 0; widthOnly && i < spacesA.size(); ++i) {
    const char32_t x = spacesA[i];
    const char32_t y = spacesB[i];
    widthOnly = x == y || (x == ' ' && y == 0x3000) || (x == 0x3000 && y == ' ');
  }
  (widthOnly ? found.fullWidth : found.whiteSpace) = true;
}

}  // namespace

NearMatch nearMatch(std::string_view wanted, std::string_view cellText) {
  const Shape a = shapeOf(wanted);
  const Shape b = shapeOf(cellText);
  if (a.visible.empty() || b.visible.empty() || a.visible.size() != b.visible.size()) return {};
  NearMatch found;
  for (std::size_t i = 0; i < a.visible.size(); ++i) {
    const char32_t x = a.visible[i];
    const char32_t y = b.visible[i];
    if (x == y) continue;
    const char32_t narrowX = halfWidth(x);
    const char32_t narrowY = halfWidth(y);
    if (lowerCase(narrowX) != lowerCase(narrowY)) return {};
    if ((narrowX != x) != (narrowY != y)) found.fullWidth = true;
    if (narrowX != narrowY) found.letterCase = true;
  }
  for (std::size_t i = 0; i < a.gaps.size(); ++i) compareGaps(a.gaps[i], b.gaps[i], found);
  return found;
}

}  // namespace langexport
