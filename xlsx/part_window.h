#pragma once
// A large part read through a window of bounded size while it inflates, instead of held
// whole: the reader sees the window as its input, and between two events the bytes it has
// read are dropped and the next ones read in. A token (tag, text, comment) larger than the
// window grows it, as its text is kept anyway; white space the caller takes nothing of (a part
// padded with a GiB of it) is passed over as it streams by.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "xml/reader.h"
#include "zip/entry_stream.h"

namespace langexport {

// Frees a window's buffer, which is grown with realloc.
struct FreeWindowBuffer {
  void operator()(char* p) const { std::free(p); }
};

struct PartWindow {
  EntryStream* source = nullptr;
  std::unique_ptr<char, FreeWindowBuffer> buffer;
  std::size_t room = 0;           // the buffer's size
  std::size_t held = 0;           // bytes of the part in it, from its start
  std::size_t bounded = 0;        // how full it is kept: its size unless one token needs more
  std::uint64_t dropped = 0;      // bytes of the part before the buffer's start
  std::int64_t droppedLines = 0;  // line feeds among them
  bool ended = false;             // the source gave its last byte, or failed
  std::uint64_t moves = 0;        // times the reader's input changed (views into it are stale)
  std::size_t lastOpen = 0;       // the window's last '<' (npos: none), as it stood after
  std::uint64_t lastOpenMoves = ~std::uint64_t{0};  // that many moves
};

// A window's buffer kept from one part to the next, so that each part does not fault in fresh
// pages of its own.
struct SpareWindowBuffer {
  std::unique_ptr<char, FreeWindowBuffer> buffer;
  std::size_t room = 0;
};

// Starts reading `source` (which outlives the window) through a window of `bytes` bytes (at
// least 16), its first bytes read in; into `spare`'s buffer (taken from it) when one is given
// that is large enough.
void openWindow(PartWindow& window, EntryStream& source, std::size_t bytes, SpareWindowBuffer* spare = nullptr);

// Gives the window's buffer to `spare` for the next part, unless a token grew it past twice its
// size; the window holds nothing after it.
void keepWindowBuffer(PartWindow& window, SpareWindowBuffer& spare);

// The bytes the window holds: the reader's input.
inline std::string_view windowBytes(const PartWindow& window) { return {window.buffer.get(), window.held}; }

// Whether the part failed to inflate (what readEntry would have refused it for).
inline bool windowFailed(const PartWindow& window) { return !window.source->failure().ok(); }

// Before the reader's next event (xml reads this window, xml.ready()): at least a sixteenth of
// a window of bytes ahead of it, white space passed over when `textTaken` is false (the caller ignores
// character data there), and the next token whole in the window. Bytes from `keepFrom` (an
// offset of the window, at most xml.pos()) stay. Returns how many bytes left the window's
// start: offsets into it that the caller holds are that much smaller now.
std::size_t prepareNext(PartWindow& window, XmlReader& xml, bool textTaken, std::size_t keepFrom);

// Reads the rest of the part, dropping it, to learn whether it inflates whole.
void drainWindow(PartWindow& window);

// Where the reader's next event from `at` of `bytes` ends at the latest (after the tag or CDATA
// section it gives, and the comments, processing instructions and character data it may pass
// over before it), or npos when that is not within `bytes`.
std::size_t tokenEnd(std::string_view bytes, std::size_t at);

}  // namespace langexport
