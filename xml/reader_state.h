#pragma once
// What the reader knows between two events. Only the tokenizer's own files use it; callers
// go through XmlReader.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "xml/tag_memo.h"

namespace langexport {

enum class XmlEvent { StartTag, EndTag, Text, End, Failed };

struct XmlAttribute {
  std::string_view name;  // as written, prefix included
  std::string_view raw;   // the bytes between the quotes
  bool plain = true;      // raw is the value itself (no reference, no carriage return)
};

// Where and why reading stopped. The line number is counted only when it is shown.
struct XmlFailure {
  std::size_t offset = 0;  // byte of the input the failure was found at
  std::string reason;      // one line
  bool noElement = false;  // the document ended before any element
  // The input ended inside the document (or inside a character, reference or keyword):
  // the bytes read are fine so far, there are only too few of them.
  bool cutShort = false;
};

inline constexpr std::size_t kHeldNamePadding = 16;

struct XmlReaderState {
  std::string_view input;
  std::size_t pos = 0;    // next byte to read
  bool wantText = false;  // report character data inside elements

  // The current event.
  std::string_view name;                 // StartTag, EndTag: the element's written name
  std::vector<XmlAttribute> attributes;  // StartTag
  std::size_t depth = 0;                 // StartTag, EndTag: the element's depth, root = 1
  std::string_view text;                 // Text: the raw bytes
  bool textPlain = true;                 // Text: raw is the text itself
  bool textCData = false;                // Text: a CDATA section (no references in it)
  XmlFailure failure;                    // Failed

  bool replayTags = true;  // replay short start tags read before

  std::vector<std::string_view> open;  // names of the open elements, root first
  // Open elements' names copied out of an input that moves on (XmlReader::holdOpenNames),
  // each followed by kHeldNamePadding zero bytes, as the end tag compares read past a name.
  std::string heldNames;
  TagMemo memo;                        // recent short start tags, by their bytes
  bool closePending = false;           // a self-closing tag still owes its EndTag
  bool rootSeen = false;
  bool rootDone = false;
  bool doctypeSeen = false;
  bool failed = false;
};

// Reports the innermost open element as closed by the end tag that ends before `after`.
inline void closeOpenElement(XmlReaderState& r, std::size_t after) {
  r.name = r.open.back();
  r.depth = r.open.size();
  r.open.pop_back();
  r.rootDone = r.open.empty();
  r.pos = after;
}

}  // namespace langexport
