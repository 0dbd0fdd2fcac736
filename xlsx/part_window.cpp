#include "xlsx/part_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "simd/scan.h"

namespace langexport {
namespace {

// Drops the window's first `count` bytes.
void dropFront(PartWindow& w, XmlReader& xml, std::size_t count) {
  if (count == 0) return;
  xml.holdOpenNames();
  const char* data = w.buffer.get();
  w.droppedLines += static_cast<std::int64_t>(countByte(data, count, '\n'));
  std::memmove(w.buffer.get(), data + count, w.held - count);
  w.held -= count;
  w.dropped += count;
  // A window grown for one large token goes back to its size once the token is read.
  if (w.room > 2 * w.bounded && w.held <= w.bounded / 2) {
    if (void* shrunk = std::realloc(w.buffer.get(), w.bounded)) {
      static_cast<void>(w.buffer.release());
      w.buffer.reset(static_cast<char*>(shrunk));
      w.room = w.bounded;
    }
  }
  xml.rebase(windowBytes(w), count);
  ++w.moves;
}

// Reads the source in until the window holds `target` bytes or the part ends; the buffer
// grows (doubling) when it has no room for them.
void readTo(PartWindow& w, XmlReader* xml, std::size_t target) {
  if (w.ended || w.held >= target) return;
  if (target > w.room) {
    if (xml != nullptr) xml->holdOpenNames();
    // A large buffer grows in place where the system can remap its pages: no copy, and not
    // the old and the new size at once.
    const std::size_t room = std::max(target, 2 * w.room);
    void* grown = std::realloc(w.buffer.get(), room);
    if (grown == nullptr) throw std::bad_alloc();
    static_cast<void>(w.buffer.release());
    w.buffer.reset(static_cast<char*>(grown));
    w.room = room;
  }
  while (w.held < target) {
    const std::size_t n = w.source->read(w.buffer.get() + w.held, target - w.held);
    if (n == 0) {
      w.ended = true;
      break;
    }
    w.held += n;
  }
  if (xml != nullptr) xml->rebase(windowBytes(w), 0);
  ++w.moves;
}

}  // namespace

void openWindow(PartWindow& window, EntryStream& source, std::size_t bytes, SpareWindowBuffer* spare) {
  window = PartWindow{};
  window.source = &source;
  window.bounded = std::max<std::size_t>(bytes, 16);
  if (spare != nullptr && spare->buffer && spare->room >= window.bounded) {
    window.buffer = std::move(spare->buffer);
    window.room = spare->room;
    spare->room = 0;
  }
  readTo(window, nullptr, window.bounded);
}

void keepWindowBuffer(PartWindow& window, SpareWindowBuffer& spare) {
  window.held = 0;
  if (window.room > 2 * window.bounded) return;
  spare.buffer = std::move(window.buffer);
  spare.room = window.room;
  window.room = 0;
}

namespace {

// Where the token at `at` ends, and whether the reader gives an event for it without reading
// on (a start or end tag, a CDATA section); npos when it does not end within `bytes`.
std::size_t oneTokenEnd(std::string_view bytes, std::size_t at, bool& event) {
  constexpr std::size_t npos = std::string_view::npos;
  const auto after = [&](std::string_view word, std::size_t from) {
    const std::size_t k = bytes.find(word, from);
    return k == npos ? npos : k + word.size();
  };
  event = false;
  if (bytes[at] != '<') {
    const std::size_t k = bytes.find('<', at);
    return k == npos ? npos : k;
  }
  if (at + 1 >= bytes.size()) return npos;
  const char c = bytes[at + 1];
  event = c != '?' && c != '!';
  if (c == '/') return after(">", at);
  if (c == '?') return after("?>", at + 2);
  if (c == '!') {
    if (bytes.size() - at < 9) return npos;
    if (bytes.compare(at, 4, "<!--") == 0) return after("-->", at + 4);
    event = bytes.compare(at, 9, "<![CDATA[") == 0;
    if (event) return after("]]>", at + 9);
    return after(">", at);  // a document type with an internal subset may end later: read again whole
  }
  // A start tag: its '>' is the first outside a quoted value.
  char quote = 0;
  for (std::size_t k = at + 1; k < bytes.size(); ++k) {
    const char b = bytes[k];
    if (quote != 0) {
      if (b == quote) quote = 0;
    } else if (b == '>') {
      return k + 1;
    } else if (b == '"' || b == '\'') {
      quote = b;
    }
  }
  return npos;
}

}  // namespace

std::size_t tokenEnd(std::string_view bytes, std::size_t at) {
  // The reader passes over comments, processing instructions and character data it gives
  // no event for within one call: they and the token after them must all be there.
  while (at < bytes.size()) {
    bool event = false;
    at = oneTokenEnd(bytes, at, event);
    if (at == std::string_view::npos || event) return at;
  }
  return std::string_view::npos;
}

namespace {

// Nearly always a start or end tag stands next with a '<' after it in the window: no tag holds
// one, so the reader ends the tag before it or fails there (and the part is read again whole).
bool tagStandsWhole(PartWindow& w, std::size_t pos) {
  if (w.lastOpenMoves != w.moves) {
    w.lastOpen = windowBytes(w).rfind('<');
    w.lastOpenMoves = w.moves;
  }
  const char* b = w.buffer.get();
  return w.lastOpen != std::string_view::npos && pos < w.lastOpen && b[pos] == '<' && b[pos + 1] != '!' &&
         b[pos + 1] != '?';
}

// How many bytes ahead of the reader the window keeps before it reads more in: a sixteenth of
// it, so that what stays when the bytes before the reader are dropped (and is moved to the
// buffer's start) is a sixteenth of what was read, not a half.
std::size_t readMargin(const PartWindow& w) { return std::max<std::size_t>(w.bounded / 16, 1); }

}  // namespace

std::size_t prepareNext(PartWindow& w, XmlReader& xml, bool textTaken, std::size_t keepFrom) {
  if (w.ended) return 0;
  std::size_t pos = xml.pos();
  const std::size_t margin = readMargin(w);
  if (w.held - pos >= margin && tagStandsWhole(w, pos)) return 0;
  const std::uint64_t droppedBefore = w.dropped;
  const bool keepsBefore = keepFrom < pos;  // else nothing before the reader is needed
  // More bytes read in: those before the reader (and before keepFrom) dropped first, and the
  // window grown only when it is full of bytes still needed.
  const auto more = [&] {
    const std::size_t drop = keepsBefore ? std::min(pos, keepFrom) : pos;
    dropFront(w, xml, drop);
    pos -= drop;
    keepFrom -= drop;
    readTo(w, &xml, w.held < w.room ? w.room : 2 * w.room);
  };
  if (w.held - pos < margin && (keepsBefore ? keepFrom : pos) > 0) more();
  if (!textTaken) {
    for (;;) {
      bool sawReturn = false;
      pos = skipSpaceRun(w.buffer.get(), pos, w.held, sawReturn);
      if (pos < w.held || w.ended) break;
      more();
    }
    xml.resumeAt(pos);
  }
  if (tagStandsWhole(w, pos)) return static_cast<std::size_t>(w.dropped - droppedBefore);
  while (!w.ended && tokenEnd(windowBytes(w), pos) == std::string_view::npos) more();
  return static_cast<std::size_t>(w.dropped - droppedBefore);
}

void drainWindow(PartWindow& w) {
  while (!w.ended) {
    if (w.source->read(w.buffer.get(), w.room) == 0) w.ended = true;
  }
  w.held = 0;
}

}  // namespace langexport
