#include "check/language_columns.h"

#include "check/near_match.h"
#include "text/utf8_step.h"

namespace langexport {
namespace {

bool isSurroundingSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000; }

// Brackets as folded: full-width and the corner brackets Chinese headers use read as ASCII.
char32_t bracketFolded(char32_t c) {
  if (c == 0x3010) return '[';  // 【
  if (c == 0x3011) return ']';  // 】
  return c;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string foldedLanguageName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    if (!step.valid) {
      out += text[i];
      ++i;
      continue;
    }
    char32_t c = step.codePoint;
    c = isSurroundingSpace(c) ? U' ' : lowerCase(halfWidth(bracketFolded(c)));
    if (c == '_') c = '-';
    appendUtf8(out, c);
    i += step.length;
  }
  return std::string(trimmed(out));
}

namespace {

// Whether `name` folded is `word` (folded already), stopping at the first character that
// differs: a header is held against every name of the table.
bool foldsTo(std::string_view name, std::string_view word) {
  std::string one;
  std::size_t at = 0;
  for (std::size_t i = 0; i < name.size();) {
    const Utf8Step step = utf8StepAt(name, i);
    char32_t c = lowerCase(halfWidth(bracketFolded(step.codePoint)));
    if (c == '_') c = '-';
    one.clear();
    appendUtf8(one, c);
    if (word.substr(at, one.size()) != one) return false;
    at += one.size();
    i += step.length;
  }
  return at == word.size();
}

// `word` folded already.
std::optional<std::size_t> languageOfFolded(std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (std::size_t k = 0; k < kLanguageCount; ++k) {
    std::string_view names = kLanguages[k].names;
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      const std::string_view name = names.substr(0, bar);
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
      if (foldsTo(name, word)) return k;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> languageNamed(std::string_view word) { return languageOfFolded(foldedLanguageName(word)); }

std::optional<LanguageHeader> languageHeader(std::string_view header) {
  const std::string folded = foldedLanguageName(header);
  if (const auto bare = languageOfFolded(folded)) return LanguageHeader{*bare, std::string()};
  const std::string_view text = folded;
  // In brackets at the end: a language before them with a region or script inside
  // ("English (US)", "中文(简体)"), or a stem before them and the language inside ("desc(cn)").
  if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
    const std::size_t open = text.rfind(text.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos) {
      const std::string_view inside = trimmed(text.substr(open + 1, text.size() - open - 2));
      const std::string_view before = trimmed(text.substr(0, open));
      if (const auto named = languageOfFolded(before)) return LanguageHeader{*named, std::string()};
      if (const auto named = languageOfFolded(inside)) return LanguageHeader{*named, std::string(before)};
    }
    return std::nullopt;
  }
  // A stem, a joint and a name: the longest name that ends the header wins ("名称_zh_TW").
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '-' && text[at] != ' ') continue;
    const std::string_view stem = trimmed(text.substr(0, at));
    if (stem.empty()) continue;
    if (const auto named = languageOfFolded(trimmed(text.substr(at + 1)))) return LanguageHeader{*named, std::string(stem)};
  }
  return std::nullopt;
}

}  // namespace langexport
