#pragma once
// White space at either end of a text, which a cell does not show: a blank, a tab, the
// ideographic space (U+3000) or the no-break space (U+00A0). Inline: it runs for every key.
#include <string_view>

namespace langexport {

inline bool isEdgeSpace(std::string_view text, bool atEnd) {
  if (text.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(atEnd ? text.back() : text.front());
  if (c == ' ' || c == '\t') return true;
  // The ideographic space (U+3000) and the no-break space (U+00A0) look like nothing in a cell too.
  const std::string_view ideographic = "\xE3\x80\x80";
  const std::string_view noBreak = "\xC2\xA0";
  return atEnd ? (text.ends_with(ideographic) || text.ends_with(noBreak))
               : (text.starts_with(ideographic) || text.starts_with(noBreak));
}

// Most keys neither begin nor end with a byte that can start or end a space: one look at each
// end settles them before the full test.
inline bool hasEdgeSpace(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  const bool maybeFirst = first == ' ' || first == '\t' || first == 0xE3 || first == 0xC2;
  const bool maybeLast = last == ' ' || last == '\t' || last == 0x80 || last == 0xA0;
  return (maybeFirst && isEdgeSpace(text, false)) || (maybeLast && isEdgeSpace(text, true));
}

}  // namespace langexport
