#pragma once
// A pull tokenizer over one XML document held in memory. The caller asks for the next
// start tag, end tag or piece of character data; declarations, comments, processing
// instructions and the document type are checked and passed over. One forward pass,
// no recursion: open elements are kept as views in a vector, so any depth is fine.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xml_tag_memo.h"

namespace langexport {

enum class XmlEvent { StartTag, EndTag, Text, End, Failed };

struct XmlAttribute {
  std::string_view name;  // as written, prefix included
  std::string_view raw;   // the bytes between the quotes
  bool plain = true;      // raw is the value itself (no reference, no carriage return)
};

struct XmlReader {
  std::string_view input;
  std::size_t pos = 0;      // next byte to read
  bool wantText = false;    // set by the caller: report character data inside elements

  // The current event.
  std::string_view name;                 // StartTag, EndTag: the element's written name
  std::vector<XmlAttribute> attributes;  // StartTag
  std::size_t depth = 0;                 // StartTag, EndTag: the element's depth, root = 1
  std::string_view text;                 // Text: the raw bytes
  bool textPlain = true;                 // Text: raw is the text itself
  bool textCData = false;                // Text: a CDATA section (no references in it)
  std::string error;                     // Failed: the failure text

  bool rememberTags = true;  // replay short start tags read before (off only to test that it changes nothing)

  // Internal state.
  std::vector<std::string_view> open;  // names of the open elements, root first
  TagMemo memo;                        // recent short start tags, by their bytes
  bool closePending = false;           // a self-closing tag still owes its EndTag
  bool rootSeen = false;
  bool rootDone = false;
  bool doctypeSeen = false;
  bool failed = false;
};

// Points the reader at a document; a UTF-8 byte-order mark is passed over.
void startXml(XmlReader& r, std::string_view input);

// Reads up to the next event. After the root's end tag it gives End and reads nothing more;
// after a failure it keeps giving Failed.
XmlEvent nextXml(XmlReader& r);

// Right after a start tag, when the element holds nothing but character data that needs
// no rewriting (no reference, no carriage return) and then its end tag, as most cells'
// Data elements do: reads both at once and gives what the Text and EndTag events would
// have given (`text` the data, empty when there is none; name and depth of the closed
// element). Otherwise returns false and changes nothing, for nextXml to read it.
bool readPlainContent(XmlReader& r, std::string_view& text);

// When the end tag of the innermost open element stands right where the reader is (as
// </Cell> right after </Data>), reads it and gives what the EndTag event would have given.
// Otherwise returns false and changes nothing.
bool readEndTagHere(XmlReader& r);

// Stops the reader with a syntax failure found by the caller at byte `at` of the input.
XmlEvent failXml(XmlReader& r, std::size_t at, std::string_view reason);

// Writes the value of `raw` (attribute value or text) into `out`, resolving references
// (unless `cdata`) and line ends.
void resolveXmlText(std::string& out, std::string_view raw, bool cdata);

// The part of a written name after its first colon (the whole name when it has none).
inline std::string_view localName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':') return name.substr(i + 1);
  }
  return name;
}

// Whether localName(name) == local, for a `local` without a colon; read from the end,
// since prefixes are short or absent.
inline bool hasLocalName(std::string_view name, std::string_view local) {
  if (name.size() == local.size()) return name == local;
  if (name.size() < local.size() + 1) return false;
  const std::size_t colon = name.size() - local.size() - 1;
  if (name[colon] != ':' || name.substr(colon + 1) != local) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (name[i] == ':') return false;
  }
  return true;
}

}  // namespace langexport
