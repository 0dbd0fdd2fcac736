#include "xml/reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "xml/doctype.h"
#include "xml/lex.h"
#include "simd/scan.h"
#include "simd/blocks.h"
#include "xml/text.h"

namespace langexport {
namespace {

using namespace xmllex;

// The start tag at input[i] is one read before: the same name and attributes, at the same
// offsets from its '<'.
XmlEvent replayStartTag(XmlReaderState& r, std::size_t i, const MemoTag& m) {
  const char* p = r.input.data() + i;
  r.name = std::string_view(p + 1, m.nameLength);
  r.attributes.clear();
  for (std::size_t k = 0; k < m.attributeCount; ++k) {
    const MemoAttribute& a = m.attributes[k];
    r.attributes.push_back(
        XmlAttribute{std::string_view(p + a.nameAt, a.nameLength), std::string_view(p + a.valueAt, a.valueLength), true});
  }
  r.pos = i + m.length;
  r.open.push_back(r.name);
  r.depth = r.open.size();
  r.rootSeen = true;
  r.closePending = m.selfClosing;
  return XmlEvent::StartTag;
}

// Keeps what was read of the start tag of `length` bytes at input[i], when all its values
// are plain and it has few attributes.
void rememberStartTag(XmlReaderState& r, std::size_t i, std::size_t length, MemoTag& m) {
  if (r.attributes.size() > kMemoAttributes) return;
  // Judge every attribute before writing any: a slot left half rewritten would replay
  // its old tag with another tag's offsets.
  for (const XmlAttribute& a : r.attributes) {
    if (!a.plain) return;
  }
  const char* p = r.input.data() + i;
  for (std::size_t k = 0; k < r.attributes.size(); ++k) {
    const XmlAttribute& a = r.attributes[k];
    m.attributes[k] = MemoAttribute{static_cast<std::uint8_t>(a.name.data() - p), static_cast<std::uint8_t>(a.name.size()),
                                    static_cast<std::uint8_t>(a.raw.data() - p), static_cast<std::uint8_t>(a.raw.size())};
  }
  std::memcpy(m.bytes, p, kMemoTagBytes);
  m.length = static_cast<std::uint8_t>(length);
  m.nameLength = static_cast<std::uint8_t>(r.name.size());
  m.attributeCount = static_cast<std::uint8_t>(r.attributes.size());
  m.selfClosing = r.closePending;
}

XmlEvent readStartTag(XmlReaderState& r, std::size_t i);

XmlEvent startTag(XmlReaderState& r, std::size_t i) {  // input[i] == '<'
  if (!r.replayTags || r.input.size() - i < kMemoTagBytes) return readStartTag(r, i);
  const char* p = r.input.data() + i;
  const std::size_t length = shortTagLength(p);
  if (length < 3) return readStartTag(r, i);  // no '>' near, or "<>", which no tag is
  MemoTag& m = r.memo.slots[memoSlot(p, length)];
  if (m.length == length && sameShortTag(m.bytes, p, length)) return replayStartTag(r, i, m);
  const XmlEvent event = readStartTag(r, i);
  // Only a tag that ends at its first '>' is kept: the key is the bytes up to that '>'.
  if (event == XmlEvent::StartTag && r.pos - i == length) rememberStartTag(r, i, length, m);
  return event;
}

// Reads the start tag at input[i] from its bytes.
XmlEvent readStartTag(XmlReaderState& r, std::size_t i) {  // input[i] == '<'
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  const std::size_t ns = i + 1;
  const std::size_t ne = scanName(r, ns);
  if (ne == ns) {
    failAt(r, ns, "invalid element name");
    return XmlEvent::Failed;
  }
  r.name = std::string_view(s.data() + ns, ne - ns);
  r.attributes.clear();
  std::size_t j = ne;
  bool selfClosing = false;
  for (;;) {
    const std::size_t k = skipSpace(s, j);
    if (k >= n) {
      fail(r, n, "unexpected end of file in <" + std::string(r.name) + ">");
      return XmlEvent::Failed;
    }
    if (s[k] == '>') {
      j = k + 1;
      break;
    }
    if (s[k] == '/') {
      if (k + 1 < n && s[k + 1] == '>') {
        j = k + 2;
        selfClosing = true;
        break;
      }
      failAt(r, k + 1, "expected '>' after '/' in <" + std::string(r.name) + ">");
      return XmlEvent::Failed;
    }
    const std::size_t ae = scanName(r, k);
    if (ae == k || k == j) {
      failAt(r, k, "unexpected character in <" + std::string(r.name) + ">");
      return XmlEvent::Failed;
    }
    const std::string_view attributeName(s.data() + k, ae - k);
    std::size_t m = skipSpace(s, ae);
    if (m >= n || s[m] != '=') {
      failAt(r, m, "attribute " + std::string(attributeName) + " has no value");
      return XmlEvent::Failed;
    }
    m = skipSpace(s, m + 1);
    if (m >= n || (s[m] != '"' && s[m] != '\'')) {
      failAt(r, m, "value of attribute " + std::string(attributeName) + " is not quoted");
      return XmlEvent::Failed;
    }
    // Most values are short and plain: read here, with the careful scan only past the
    // first byte that is not plain.
    const char quote = s[m];
    std::size_t v = m + 1;
    while (v < n && (classOf(s[v]) & kAttributePlain)) ++v;
    bool rewrite = false;
    if ((v >= n || s[v] != quote) && !scanAttributeValue(r, v, quote, rewrite)) return XmlEvent::Failed;
    r.attributes.push_back(XmlAttribute{attributeName, std::string_view(s.data() + m + 1, v - m - 1), !rewrite});
    j = v + 1;
  }
  r.pos = j;
  r.open.push_back(r.name);
  r.depth = r.open.size();
  r.rootSeen = true;
  r.closePending = selfClosing;
  return XmlEvent::StartTag;
}

// Names are short: up to eight bytes are compared as one word when eight bytes can be
// read at both places, which beats a call into the library.
bool sameBytes(const char* a, const char* b, std::size_t size, bool wordFits) {
  if constexpr (std::endian::native == std::endian::little) {
    if (size <= 8 && wordFits) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      const std::uint64_t keep = size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
      return ((x ^ y) & keep) == 0;
    }
  }
  return std::memcmp(a, b, size) == 0;
}

// The end tag of the innermost open element, as nearly every end tag is: its name is
// compared in place. Returns the position after '>' or 0 when the tag is anything else.
inline std::size_t matchingEndTag(const XmlReaderState& r, std::size_t i) {
  if (r.open.empty()) return 0;
  const std::string_view s = r.input;
  const std::string_view top = r.open.back();
  const std::size_t ne = i + 2 + top.size();
  // The open name stands earlier in the input than the end tag (or among the held names,
  // padded), so eight bytes from the end tag's name being there means eight bytes from the
  // open name are there too.
  if (ne >= s.size() || !sameBytes(s.data() + i + 2, top.data(), top.size(), i + 10 <= s.size())) return 0;
  if (s[ne] == '>') return ne + 1;
  if (!(classOf(s[ne]) & kSpaceByte)) return 0;
  const std::size_t k = skipSpace(s, ne);
  return k < s.size() && s[k] == '>' ? k + 1 : 0;
}

XmlEvent endTag(XmlReaderState& r, std::size_t i) {  // input[i..] == "</"
  const std::string_view s = r.input;
  if (const std::size_t after = matchingEndTag(r, i); after != 0) {
    closeOpenElement(r, after);
    return XmlEvent::EndTag;
  }
  const std::size_t ns = i + 2;
  const std::size_t ne = scanName(r, ns);
  if (ne == ns) {
    failAt(r, ns, "invalid end tag");
    return XmlEvent::Failed;
  }
  const std::string_view name = s.substr(ns, ne - ns);
  const std::size_t k = skipSpace(s, ne);
  if (k >= s.size() || s[k] != '>') {
    failAt(r, k, "expected '>' in </" + std::string(name) + ">");
    return XmlEvent::Failed;
  }
  if (r.open.empty()) {
    fail(r, i, "end tag </" + std::string(name) + "> without a start tag");
    return XmlEvent::Failed;
  }
  if (name != r.open.back()) {
    fail(r, i, "expected </" + std::string(r.open.back()) + ">");
    return XmlEvent::Failed;
  }
  r.name = name;
  r.depth = r.open.size();
  r.open.pop_back();
  r.rootDone = r.open.empty();
  r.pos = k + 1;
  return XmlEvent::EndTag;
}

}  // namespace

void XmlReader::start(std::string_view input, bool replayTags) {
  s_ = XmlReaderState{};
  s_.input = input;
  s_.replayTags = replayTags;
  if (startsWith(input, 0, "\xEF\xBB\xBF")) s_.pos = 3;
}

XmlEvent XmlReader::fail(std::size_t at, std::string_view reason) {
  xmllex::fail(s_, at, reason);
  return XmlEvent::Failed;
}

std::string describeXmlFailure(std::string_view input, const XmlFailure& failure) {
  if (failure.noElement) return "EOF";
  return "XML syntax error on line " + std::to_string(xmlLineAt(input, failure.offset)) + ": " + failure.reason;
}

std::int64_t xmlLineAt(std::string_view input, std::size_t offset) {
  // Line numbers are only needed for a failure, so line feeds are counted here, not while reading.
  const std::size_t at = std::min(offset, input.size());
  return std::count(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
}

namespace {

XmlEvent nextEvent(XmlReaderState& r) {
  if (r.failed) return XmlEvent::Failed;
  if (r.closePending) {
    r.closePending = false;
    r.name = r.open.back();
    r.depth = r.open.size();
    r.open.pop_back();
    r.rootDone = r.open.empty();
    return XmlEvent::EndTag;
  }
  if (r.rootDone) return XmlEvent::End;
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  for (;;) {
    const std::size_t i = r.pos;
    if (i >= n) {
      if (!r.rootSeen) {
        r.failure = XmlFailure{i, "EOF", true};
        r.failed = true;
      } else {
        fail(r, n, "unexpected end of file, expected </" + std::string(r.open.back()) + ">");
      }
      return XmlEvent::Failed;
    }
    if (s[i] != '<') {
      // Mostly the line break and indent between two tags.
      bool rewrite = false;
      std::size_t stop = skipSpaceRun(s.data(), i, n, rewrite);
      if ((stop >= n || s[stop] != '<') && !scanCharData(r, stop, rewrite)) return XmlEvent::Failed;
      r.pos = stop;
      if (r.wantText && !r.open.empty()) {
        r.text = std::string_view(s.data() + i, stop - i);
        r.textPlain = !rewrite;
        r.textCData = false;
        return XmlEvent::Text;
      }
      continue;
    }
    const char c = i + 1 < n ? s[i + 1] : '\0';
    if (c == '/') return endTag(r, i);
    if (c == '?') {
      if (!processingInstruction(r, i)) return XmlEvent::Failed;
      continue;
    }
    if (c != '!') return startTag(r, i);
    if (startsWith(s, i, "<!--")) {
      if (!comment(r, i)) return XmlEvent::Failed;
      continue;
    }
    if (startsWith(s, i, "<![CDATA[")) {
      std::size_t k = i + 9;
      bool rewrite = false;
      if (!scanUntil(r, k, "]]>", "unterminated CDATA section", rewrite)) return XmlEvent::Failed;
      r.pos = k + 3;
      if (r.wantText && !r.open.empty()) {
        r.text = s.substr(i + 9, k - i - 9);
        r.textPlain = !rewrite;
        r.textCData = true;
        return XmlEvent::Text;
      }
      continue;
    }
    if (startsWith(s, i, "<!DOCTYPE") && !r.rootSeen && !r.doctypeSeen) {
      if (!readDoctype(r, i)) return XmlEvent::Failed;
      continue;
    }
    // A comment, CDATA section or document type that the input ends in the middle of.
    if (cutBefore(s, i, "<!--") || cutBefore(s, i, "<![CDATA[") ||
        (!r.rootSeen && !r.doctypeSeen && cutBefore(s, i, "<!DOCTYPE"))) {
      failCutShort(r, i + 2, "unexpected markup after <!");
    } else {
      failAt(r, i + 2, "unexpected markup after <!");
    }
    return XmlEvent::Failed;
  }
}

bool plainContent(XmlReaderState& r, std::string_view& text) {
  if (r.failed || r.closePending || r.open.empty()) return false;
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  const std::size_t i = r.pos;
  // The bytes this passes over are exactly the character data the general scan passes
  // over without a rewrite; anything else stops it before a '<'.
  const std::size_t stop = skipText(s.data(), i, n);
  if (stop + 1 >= n || s[stop] != '<' || s[stop + 1] != '/') return false;
  const std::size_t after = matchingEndTag(r, stop);
  if (after == 0) return false;
  text = std::string_view(s.data() + i, stop - i);
  closeOpenElement(r, after);
  return true;
}

bool endTagHere(XmlReaderState& r) {
  if (r.failed || r.closePending || r.open.empty()) return false;
  const std::string_view s = r.input;
  const std::size_t i = r.pos;
  if (i + 1 >= s.size() || s[i] != '<' || s[i + 1] != '/') return false;
  const std::size_t after = matchingEndTag(r, i);
  if (after == 0) return false;
  closeOpenElement(r, after);
  return true;
}

}  // namespace

XmlEvent XmlReader::next() { return nextEvent(s_); }

void XmlReader::holdOpenNames() {
  std::vector<std::string_view>& open = s_.open;
  std::string& held = s_.heldNames;
  const auto begin = reinterpret_cast<std::uintptr_t>(held.data());
  const auto isHeld = [&](std::string_view name) {
    const auto at = reinterpret_cast<std::uintptr_t>(name.data());
    return at >= begin && at < begin + held.size();
  };
  // The names held before that are still open come first: they were open when the input
  // last moved, and every name opened since is a view into the input.
  std::size_t k = 0;
  while (k < open.size() && isHeld(open[k])) ++k;
  std::size_t keep = 0;
  if (k != 0) keep = reinterpret_cast<std::uintptr_t>(open[k - 1].data()) - begin + open[k - 1].size() + kHeldNamePadding;
  std::size_t need = keep;
  for (std::size_t i = k; i < open.size(); ++i) need += open[i].size() + kHeldNamePadding;
  const auto append = [](std::string& to, std::string_view& name) {
    const std::size_t at = to.size();
    to.append(name);
    to.append(kHeldNamePadding, '\0');
    name = std::string_view(to.data() + at, name.size());
  };
  if (need > held.capacity()) {
    // Views into `held` stay valid only while it never grows past its room: all move at once.
    std::string fresh;
    fresh.reserve(std::max(need, 2 * held.capacity()));
    for (std::string_view& name : open) append(fresh, name);
    held.swap(fresh);
  } else {
    held.resize(keep);
    for (std::size_t i = k; i < open.size(); ++i) append(held, open[i]);
  }
  s_.name = {};
  s_.attributes.clear();
  s_.text = {};
}

bool XmlReader::readPlainContent(std::string_view& text) { return plainContent(s_, text); }

bool XmlReader::readEndTagHere() { return endTagHere(s_); }

void resolveXmlText(std::string& out, std::string_view raw, bool cdata) {
  out.clear();
  appendXmlText(out, raw, !cdata);
}

}  // namespace langexport
