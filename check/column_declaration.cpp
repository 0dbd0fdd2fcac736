/*
 * Turns the text of a declaration cell into a ColumnDeclaration. Each word is tried as the source
 * mark, then as a setting if it holds an equals sign, else as a language name. A word that is
 * understood ends its turn with `continue`; one that falls through is kept in `unknown`, as is a
 * setting whose value isn't accepted.
 */
#include "check/column_declaration.h"

#include "check/finding_kinds.h"
#include "check/language_columns.h"

namespace langexport {
namespace {

// The words of `text` split at any of `separators` (each a UTF-8 character), empty ones left out.
std::vector<std::string_view> split(std::string_view text, std::initializer_list<std::string_view> separators) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Goes one step past the last byte so that the final word is closed too: in "a;b", `b` is added
  // when `at` is 3.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t width = 0;
    if (at < text.size()) {
      for (const std::string_view separator : separators) {
        if (text.substr(at).starts_with(separator)) width = separator.size();
      }
    }
    if (at == text.size() || width > 0) {
      const std::string_view word = text.substr(start, at - start);
      if (!foldedLanguageName(word).empty()) words.push_back(word);
      at += width == 0 ? 1 : width;
      start = at;
    } else {
      ++at;
    }
  }
  return words;
}

std::optional<std::int64_t> widthNumber(std::string_view folded) {
  // Six digits at most keep the number at 999999 or below, so it can't overflow.
  if (folded.empty() || folded.size() > 6) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : folded) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

bool isTranslationCheckCode(std::string_view code) {
  for (const FindingKind* kind : {&kPlaceholderMismatch, &kMarkupMismatch, &kEscapeMismatch, &kEdgeSpaceMismatch,
                                  &kTranslationMissing, &kSameAsSource, &kTextTooLong}) {
    if (kind->code == code) return true;
  }
  return false;
}

ColumnDeclaration readColumnDeclaration(std::string_view text) {
  ColumnDeclaration declared;
  for (const std::string_view word : split(text, {";", "；"})) {
    const std::string folded = foldedLanguageName(word);
    if (folded == "source" || folded == "源") {
      declared.source = true;
      continue;
    }
    const std::size_t equals = folded.find('=');
    if (equals != std::string::npos) {
      // Folded again after the cut, which drops the spaces around the sign: "max = 40" gives "max"
      // and "40".
      const std::string name = foldedLanguageName(folded.substr(0, equals));
      const std::string value = foldedLanguageName(folded.substr(equals + 1));
      if (name == "max" || name == "最长") {
        // "max=0" and "max=abc" fall through to `unknown` and leave maxWidth as it was. Of two
        // accepted widths the later one stays.
        if (const auto number = widthNumber(value); number && *number > 0) {
          declared.maxWidth = *number;
          continue;
        }
      } else if (name == "off" || name == "不查") {
        bool known = true;
        std::vector<std::string> codes;
        for (const std::string_view code : split(value, {",", "，", "、"})) {
          const std::string c = foldedLanguageName(code);
          known = known && isTranslationCheckCode(c);
          codes.push_back(c);
        }
        // All or nothing: a single code that isn't known sends the whole word to `unknown` and
        // turns none of its codes off. Codes from several accepted words add up.
        if (known && !codes.empty()) {
          declared.off.insert(declared.off.end(), codes.begin(), codes.end());
          continue;
        }
      }
    } else if (const auto language = languageNamed(word)) {
      declared.language = language;
      continue;
    }
    declared.unknown.emplace_back(word);
  }
  return declared;
}

}  // namespace langexport
