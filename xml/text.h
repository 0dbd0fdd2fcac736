#pragma once
// Character data as XML writes it: references and carriage returns, read and resolved.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

enum class XmlRefStatus {
  Ok,
  BadCharRef,     // not &#digits; / &#xhex;, or not a character XML allows
  NoName,         // '&' not followed by a name
  NoSemicolon,    // a name, but no ';' right after it
  Undefined,      // a name other than lt, gt, amp, apos, quot
};

struct XmlReference {
  XmlRefStatus status = XmlRefStatus::Ok;
  std::size_t length = 0;  // bytes from '&' up to the ';' included (when Ok), else up to the fault
  char32_t value = 0;      // the character it stands for (a surrogate reference gives U+FFFD)
};

// A line break written as a reference, by far the most common one in data files.
inline constexpr std::string_view kLineFeedReference = "&#10;";

inline bool isLineFeedReference(std::string_view text, std::size_t i) {
  return text.size() - i >= kLineFeedReference.size() && text[i + 1] == '#' && text[i + 2] == '1' &&
         text[i + 3] == '0' && text[i + 4] == ';';
}

// Reads the reference that starts at text[i] == '&'.
XmlReference readReference(std::string_view text, std::size_t i);

// Appends `raw` to `out` with line ends normalised (CR LF and lone CR become LF) and, when
// `references` is set, every reference replaced. `raw` must have passed the reader's checks.
void appendXmlText(std::string& out, std::string_view raw, bool references);

}  // namespace langexport
