#include "text/display_columns.h"

#include "text/utf8_step.h"

namespace langexport {
namespace {

struct WideRange {
  char32_t first;
  char32_t last;
};

// The wide and full-width blocks a design text meets, in order.
constexpr WideRange kWide[] = {
    {0x1100, 0x115F},   // Hangul leading consonants
    {0x2E80, 0x303E},   // CJK radicals, punctuation
    {0x3041, 0x33FF},   // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x1F300, 0x1F64F}, // pictographs, emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x3FFFD}, // CJK extensions B and on
};

}  // namespace

std::size_t columnsOfCharacter(char32_t codePoint) {
  for (const WideRange& range : kWide) {
    if (codePoint < range.first) return 1;
    if (codePoint <= range.last) return 2;
  }
  return 1;
}

std::size_t displayColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8StepAt(text, at);
    columns += step.valid ? columnsOfCharacter(step.codePoint) : 1;
    at += step.length;
  }
  return columns;
}

std::string_view startWithin(std::string_view text, std::size_t maxColumns) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8StepAt(text, at);
    columns += step.valid ? columnsOfCharacter(step.codePoint) : 1;
    if (columns > maxColumns) return text.substr(0, at);
    at += step.length;
  }
  return text;
}

}  // namespace langexport
