#include "xlsx/shared_strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "xlsx/cell_text.h"
#include "xlsx/part_window.h"
#include "xlsx/part_xml.h"
#include "xlsx/plain_text.h"
#include "simd/scan.h"
#include "xml/chars.h"
#include "xml/reader.h"

namespace langexport {

namespace {

inline bool takeWord(std::string_view bytes, std::size_t& i, std::string_view word) {
  if (bytes.size() - i < word.size() || std::memcmp(bytes.data() + i, word.data(), word.size()) != 0) return false;
  i += word.size();
  return true;
}

// A text element's start tag as Excel writes it, at `i`, passed over.
inline bool takeTextStart(std::string_view bytes, std::size_t& i) {
  using namespace std::string_view_literals;
  return takeWord(bytes, i, "<t>"sv) || takeWord(bytes, i, "<t xml:space=\"preserve\">"sv);
}

// The longest text readPlainItem takes before the wide scan.
constexpr std::size_t kShortText = 8;

bool isAsciiNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isAsciiName(char c) { return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// An empty element `<name attr="value" …/>` at `i` (a run's property), names of ASCII
// letters, digits and "_-.", single spaces, and values of characters XML allows but for
// '<', '&', '"' and control bytes; passed over. False for anything else.
bool takeEmptyElement(std::string_view bytes, std::size_t& i) {
  const std::size_t n = bytes.size();
  const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t k = i + 1;
  if (i >= n || bytes[i] != '<' || k >= n || !isAsciiNameStart(bytes[k])) return false;
  while (k < n && isAsciiName(bytes[k])) ++k;
  for (;;) {
    if (k + 1 < n && bytes[k] == '/' && bytes[k + 1] == '>') {
      i = k + 2;
      return true;
    }
    if (k + 1 >= n || bytes[k] != ' ' || !isAsciiNameStart(bytes[k + 1])) return false;
    k += 2;
    while (k < n && isAsciiName(bytes[k])) ++k;
    if (!takeWord(bytes, k, "=\"")) return false;
    while (k < n && bytes[k] != '"') {
      const unsigned char b = base[k];
      if (b < 0x20 || b == '<' || b == '&') return false;
      if (b < 0x80) {
        ++k;
        continue;
      }
      char32_t c = 0;
      const std::size_t length = readUtf8(base + k, base + n, c);
      if (length == 0 || !isXmlChar(c)) return false;
      k += length;
    }
    if (k >= n) return false;
    ++k;
  }
}

}  // namespace

bool readPlainItem(std::string_view bytes, std::size_t at, std::string& gathered, std::string_view& text,
                   std::size_t& end) {
  using namespace std::string_view_literals;
  // Excel writes nearly every item so; spaces kept when the text starts or ends with one.
  std::size_t i = at;
  if (!takeWord(bytes, i, "<si>"sv)) return false;
  if (takeTextStart(bytes, i)) {
    const std::size_t start = i;
    // Mostly a few bytes of ASCII (a letter, a word, a count): taken here, before the wide scan
    // is worth starting. The bytes passed are bytes scanPlainText passes.
    for (std::size_t k = i; k < bytes.size() && k < i + kShortText; ++k) {
      const char b = bytes[k];
      if (b == '<') {
        std::size_t after = k;
        if (!takeWord(bytes, after, "</t></si>"sv)) break;
        text = bytes.substr(start, k - start);
        end = after;
        return true;
      }
      if (b < 0x20 || b > 0x7E || b == '&' || b == ']') break;
    }
    std::size_t piece = i;
    bool referenced = false;
    gathered.clear();
    if (!scanPlainText(bytes, i, gathered, piece, referenced) || !takeWord(bytes, i, "</t></si>"sv)) return false;
    end = i;
    if (!referenced) {
      text = bytes.substr(start, end - 9 - start);
      return true;
    }
    gathered.append(bytes.substr(piece, end - 9 - piece));
    text = gathered;
    return true;
  }
  // Rich text: runs, each its properties (empty elements) and its text, gathered.
  gathered.clear();
  while (!takeWord(bytes, i, "</si>"sv)) {
    if (!takeWord(bytes, i, "<r>"sv)) return false;
    if (takeWord(bytes, i, "<rPr>"sv)) {
      while (!takeWord(bytes, i, "</rPr>"sv)) {
        if (!takeEmptyElement(bytes, i)) return false;
      }
    }
    if (!takeTextStart(bytes, i)) return false;
    std::size_t piece = i;
    bool referenced = false;
    if (!scanPlainText(bytes, i, gathered, piece, referenced)) return false;
    gathered.append(bytes.substr(piece, i - piece));
    if (!takeWord(bytes, i, "</t></r>"sv)) return false;
  }
  end = i;
  text = gathered;
  return true;
}

namespace {

// The fewest bytes an item takes (`<si/>`).
constexpr std::uint64_t kLeastItemBytes = 5;

// Room in `out` for the items of a part read through `window` as far as `pos`, once the list
// is nearly full: as many as the whole part holds at the rate of the bytes read so far, so that
// a part of millions of items moves its list a few times, not at every doubling. Never more
// than the part can hold, nor 64 times the room there was (its declared size may lie).
void reserveAhead(std::vector<std::string_view>& out, const PartWindow& window, std::size_t pos) {
  const std::uint64_t read = window.dropped + pos;
  if (out.capacity() - out.size() > out.size() / 8 || read == 0) return;
  const std::uint64_t total = window.source->size();
  const double expected = static_cast<double>(out.size()) / static_cast<double>(read) * static_cast<double>(total);
  const double most = static_cast<double>(total / kLeastItemBytes);
  const double capacity = static_cast<double>(out.capacity());
  if (expected <= capacity) return;  // a rate that changes later: the list's own growth then
  // An eighth more, as the rate may yet change a little; and no step smaller than half again.
  const double items = std::min({std::max(expected * 1.125, capacity * 1.5), capacity * 64, most});
  out.reserve(static_cast<std::size_t>(items));
}

// The items from the reader's start. Through a window (not null) every text is kept in the
// text store, and a reading that fails while the part has more bytes than the window saw sets
// `readAgain`; a failing source ends it quietly (the caller says what went wrong either way).
DecodeFailure readItems(std::string_view part, XmlReader& xml, PartWindow* window, Workbook& book,
                        std::vector<std::string_view>& out, bool quickItems, std::vector<ForbiddenItem>* forbidden,
                        bool& readAgain) {
  out.clear();
  const auto decode = [&](std::string& escaped) {
    const std::int32_t c = decodeCharEscapes(escaped);
    if (c >= 0 && forbidden != nullptr) forbidden->push_back(ForbiddenItem{out.size(), c});
  };
  std::string text;
  std::size_t itemDepth = 0;      // depth of the open <si>, 0 outside one
  std::size_t phoneticDepth = 0;  // depth of the open <rPh>, 0 outside one
  std::size_t textDepth = 0;      // depth of the open <t> whose text counts, 0 outside one
  std::size_t openElements = 0;
  for (;;) {
    if (window != nullptr && xml.ready()) {
      prepareNext(*window, xml, textDepth != 0, xml.pos());
      if (windowFailed(*window)) return {};
    }
    // Right inside the root, items written the plain way are read whole, one after another.
    if (quickItems && openElements == 1 && xml.ready()) {
      const std::string_view bytes = xml.input();
      const std::size_t from = xml.pos();
      std::size_t at = from;
      std::string_view plain;
      while (readPlainItem(bytes, at, text, plain, at)) {
        if (!mayHoldCharEscape(plain)) {
          out.push_back(plain.data() == text.data() || window != nullptr ? keepText(book, plain) : plain);
          continue;
        }
        if (plain.data() != text.data()) text.assign(plain);
        decode(text);
        out.push_back(keepText(book, text));
      }
      xml.resumeAt(at);
      if (window != nullptr && at != from) {  // the window moves on before the next
        reserveAhead(out, *window, xml.pos());
        continue;
      }
    }
    switch (xml.next()) {
      case XmlEvent::StartTag: {
        openElements = xml.depth();
        const std::string_view name = xml.name();
        if (xml.depth() == 2 && hasLocalName(name, "si")) {
          itemDepth = 2;
          text.clear();
        } else if (itemDepth != 0 && phoneticDepth == 0 && hasLocalName(name, "rPh")) {
          phoneticDepth = xml.depth();
        } else if (itemDepth != 0 && phoneticDepth == 0 && textDepth == 0 && hasLocalName(name, "t")) {
          textDepth = xml.depth();
        }
        break;
      }
      case XmlEvent::Text:
        if (textDepth != 0) appendEventText(xml, text);
        break;
      case XmlEvent::EndTag:
        openElements = xml.depth() - 1;
        if (xml.depth() == textDepth) {
          textDepth = 0;
        } else if (xml.depth() == phoneticDepth) {
          phoneticDepth = 0;
        } else if (xml.depth() == itemDepth) {
          itemDepth = 0;
          if (mayHoldCharEscape(text)) decode(text);
          out.push_back(keepText(book, text));
        }
        break;
      case XmlEvent::End:
        return {};
      case XmlEvent::Failed:
        if (window != nullptr && !window->ended) {
          readAgain = true;
          return {};
        }
        return partXmlFailure(part, xml, window != nullptr ? window->droppedLines : 0);
    }
  }
}

}  // namespace

DecodeFailure readSharedStrings(std::string_view part, std::string_view bytes, Workbook& book,
                                std::vector<std::string_view>& out, bool quickItems,
                                std::vector<ForbiddenItem>* forbidden) {
  XmlReader xml;
  xml.start(bytes, quickItems);  // rich items repeat their runs' property tags
  xml.setWantText(true);
  bool readAgain = false;
  return readItems(part, xml, nullptr, book, out, quickItems, forbidden, readAgain);
}

DecodeFailure readSharedStringsWindowed(std::string_view part, PartWindow& window, Workbook& book,
                                        std::vector<std::string_view>& out, bool quickItems,
                                        std::vector<ForbiddenItem>* forbidden, bool& readAgain) {
  XmlReader xml;
  xml.start(windowBytes(window), quickItems);
  xml.setWantText(true);
  readAgain = false;
  return readItems(part, xml, &window, book, out, quickItems, forbidden, readAgain);
}

}  // namespace langexport
