#pragma once
// A pull tokenizer over one XML document held in memory, or a window of it that moves on
// (holdOpenNames, rebase). The caller asks for the next
// start tag, end tag or piece of character data; declarations, comments, processing
// instructions and the document type are checked and passed over. One forward pass,
// no recursion: open elements are kept as views in a vector, so any depth is fine.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "simd/blocks.h"
#include "xml/reader_state.h"

namespace langexport {

// "XML syntax error on line N: <reason>" (N = 1 + line feeds before the failure's offset),
// or "EOF" for a document with no element.
std::string describeXmlFailure(std::string_view input, const XmlFailure& failure);

// The line of `input` that holds byte `offset`: 1 plus the line feeds before it.
std::int64_t xmlLineAt(std::string_view input, std::size_t offset);

class XmlReader {
 public:
  // Points the reader at a document, which must outlive it; a UTF-8 byte-order mark is
  // passed over. With `replayTags` off every start tag is read afresh (to show that
  // replaying changes nothing).
  void start(std::string_view input, bool replayTags = true);

  // Reads up to the next event. After the root's end tag it gives End and reads nothing
  // more; after a failure it keeps giving Failed.
  XmlEvent next();

  // Right after a start tag, when the element holds nothing but character data that needs
  // no rewriting (no reference, no carriage return) and then its end tag, as most leaf
  // elements of a data file do: reads both at once and gives what the Text and EndTag events would
  // have given (`text` the data, empty when there is none; name and depth of the closed
  // element). Otherwise returns false and changes nothing, for next() to read it.
  bool readPlainContent(std::string_view& text);

  // When the end tag of the innermost open element stands right where the reader is (as
  // a parent's end tag right after its last child's), reads it and gives what the EndTag event would have given.
  // Otherwise returns false and changes nothing.
  bool readEndTagHere();

  // The same, inline, for the end tag written "</name>" with a name of at most 15 bytes, as
  // a row's; any other goes to readEndTagHere. Reads at most 18 bytes from pos() and 16 from
  // the open name's first byte, so those must be in the input.
  bool readShortEndTagHere() {
    const std::size_t i = s_.pos;
    if (s_.failed || s_.closePending || s_.open.empty() || s_.input.size() - i < 18) return readEndTagHere();
    const std::string_view top = s_.open.back();
    const char* p = s_.input.data() + i;
    if (top.size() > 15 || p[0] != '<' || p[1] != '/' || p[2 + top.size()] != '>' ||
        !sameBytes16(p + 2, top.data(), top.size())) {
      return readEndTagHere();
    }
    closeOpenElement(s_, i + top.size() + 3);
    return true;
  }

  // Stops the reader with a syntax failure found by the caller at byte `at` of the input.
  XmlEvent fail(std::size_t at, std::string_view reason);

  // For a caller that reads well-known tags itself, between two events (ready()):
  // go on reading at byte `offset`, where the next tag or text starts ...
  void resumeAt(std::size_t offset) { s_.pos = offset; }
  // ... after a start tag it read, whose element `name` (a view into the input) is now
  // open; name() and depth() then give what the StartTag event would have given.
  void openElement(std::string_view name) {
    s_.open.push_back(name);
    s_.name = name;
    s_.depth = s_.open.size();
  }
  // For a caller that holds only a window of the document, between two events (ready()): first
  // the open elements' names are copied into storage the reader owns (they are views into the
  // input, whose bytes are about to move; name(), attributes() and text() are gone too) ...
  void holdOpenNames();
  // ... then reading goes on in `input`, which holds the bytes from pos() on, now `dropped`
  // bytes nearer its start (pos() and every later offset are counted from its start).
  void rebase(std::string_view input, std::size_t dropped) {
    s_.input = input;
    s_.pos -= dropped;
  }
  // Whether the next event is still to be read from the input: no failure and no owed end
  // tag of a self-closing element.
  bool ready() const { return !s_.failed && !s_.closePending; }

  void setWantText(bool want) { s_.wantText = want; }  // report character data inside elements
  bool wantText() const { return s_.wantText; }
  bool replaysTags() const { return s_.replayTags; }

  std::string_view input() const { return s_.input; }
  std::size_t pos() const { return s_.pos; }  // next byte to read

  // The current event.
  std::string_view name() const { return s_.name; }  // StartTag, EndTag: the written name
  const std::vector<XmlAttribute>& attributes() const { return s_.attributes; }  // StartTag
  std::size_t depth() const { return s_.depth; }  // StartTag, EndTag: root = 1
  bool closesAtOnce() const { return s_.closePending; }  // StartTag: self-closing
  std::string_view text() const { return s_.text; }  // Text: the raw bytes
  bool textPlain() const { return s_.textPlain; }    // Text: raw is the text itself
  bool textCData() const { return s_.textCData; }    // Text: a CDATA section
  const XmlFailure& failure() const { return s_.failure; }  // Failed

 private:
  XmlReaderState s_;
};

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
