#pragma once
// The reader's lexical layer: byte classes, names, white space, references, character
// checks, comments, processing instructions and literals, shared by the tokenizer and
// the document type reader. Each check either moves past what it read or stops the
// reader with a syntax failure and returns false.
#include <cstddef>
#include <string>
#include <string_view>

#include "xml/reader_state.h"

namespace langexport::xmllex {

using Byte = unsigned char;

inline bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Byte classes for the loops that run over names, white space and attribute values.
enum : unsigned char {
  kNameStartByte = 1,   // ASCII that may start a name
  kNameByte = 2,        // ASCII that may continue a name
  kSpaceByte = 4,       // XML white space
  kBlankByte = 8,       // white space that needs no rewriting (not a carriage return)
  kAttributePlain = 16  // stands for itself in an attribute value, whichever the quote
};
struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (int b = 0; b < 128; ++b) {
      const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
      if (letter || b == '_' || b == ':') of[b] |= kNameStartByte | kNameByte;
      if ((b >= '0' && b <= '9') || b == '-' || b == '.') of[b] |= kNameByte;
      if (b >= 0x20 && b != '<' && b != '&' && b != '"' && b != '\'') of[b] |= kAttributePlain;
    }
    for (const int b : {0x20, 0x09, 0x0A, 0x0D}) of[b] |= kSpaceByte;
    for (const int b : {0x20, 0x09, 0x0A}) of[b] |= kBlankByte | kAttributePlain;
  }
};
inline constexpr ByteClasses kBytes;

inline unsigned char classOf(char c) { return kBytes.of[static_cast<unsigned char>(c)]; }

// Position of the first non-white-space byte from i.
inline std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && (classOf(s[i]) & kSpaceByte)) ++i;
  return i;
}

inline bool startsWith(std::string_view s, std::size_t i, std::string_view prefix) {
  return s.size() - i >= prefix.size() && s.compare(i, prefix.size(), prefix) == 0;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Whether the input from i on is a beginning of `word` that ends before it: the word
// expected there may have been cut short.
inline bool cutBefore(std::string_view s, std::size_t i, std::string_view word) {
  return s.size() - i < word.size() && word.starts_with(s.substr(i));
}

// Whether the input ends at `at`, or inside the character that starts there.
bool endsAt(const XmlReaderState& r, std::size_t at);

// Stops the reader with "XML syntax error on line N: reason" for byte `at`; a failure at
// the end of the input is one of the input cut short.
bool fail(XmlReaderState& r, std::size_t at, std::string_view reason);
// Like fail, but names the byte at `at` instead when it is itself not allowed there.
bool failAt(XmlReaderState& r, std::size_t at, std::string_view reason);
// Like fail, for what the input ended too early to show whole (a word, a reference).
bool failCutShort(XmlReaderState& r, std::size_t at, std::string_view reason);

// Continues a name at j (j == i: at its first character) where a non-ASCII byte stands.
std::size_t scanNameSlow(const XmlReaderState& r, std::size_t i, std::size_t j);

// End of the name that starts at i; i itself when no name starts there.
inline std::size_t scanName(const XmlReaderState& r, std::size_t i) {
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  if (i >= n) return i;
  if (classOf(s[i]) & kNameStartByte) {
    std::size_t j = i + 1;
    while (j < n && (classOf(s[j]) & kNameByte)) ++j;
    if (j >= n || static_cast<Byte>(s[j]) < 0x80) return j;
    return scanNameSlow(r, i, j);
  }
  return static_cast<Byte>(s[i]) >= 0x80 ? scanNameSlow(r, i, i) : i;
}
// End of the name token (name characters, any first) at i; i itself when there is none.
std::size_t scanNmtoken(const XmlReaderState& r, std::size_t i);

// A byte that stopped a plain run and is not special where it stands: a carriage return
// passes, non-ASCII characters are checked, any other control byte fails.
bool checkOther(XmlReaderState& r, std::size_t& i);
// The reference at input[i] == '&'.
bool checkReference(XmlReaderState& r, std::size_t& i);

// Character data from pos up to the next '<'; `rewrite` is set when it holds a reference
// or a carriage return.
bool scanCharData(XmlReaderState& r, std::size_t& pos, bool& rewrite);
// An attribute value from just after its opening quote up to the closing one.
bool scanAttributeValue(XmlReaderState& r, std::size_t& pos, char quote, bool& rewrite);
// Checked characters from pos up to `terminator` (pos ends on it).
bool scanUntil(XmlReaderState& r, std::size_t& pos, std::string_view terminator, std::string_view unterminated,
               bool& rewrite);

// A comment at input[i..] == "<!--"; the reader's pos moves past it.
bool comment(XmlReaderState& r, std::size_t i);
// A processing instruction at input[i..] == "<?" (an XML declaration checked for version
// and encoding); the reader's pos moves past it.
bool processingInstruction(XmlReaderState& r, std::size_t i);
// A quoted literal at i (a public identifier's characters when `pubid`); i moves past it.
bool literal(XmlReaderState& r, std::size_t& i, bool pubid);
// At least one white space byte at i; i moves past all of them.
bool requireSpace(XmlReaderState& r, std::size_t& i);

}  // namespace langexport::xmllex
