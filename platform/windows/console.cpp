#include "platform/console.h"

#include "platform/windows/wide.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace langexport {
namespace {

struct Stream {
  HANDLE handle = nullptr;
  bool isConsole = false;  // an interactive console takes UTF-16; files and pipes take the bytes
};

struct Streams {
  Stream out;
  Stream err;
};

Stream probe(DWORD which) {
  Stream s;
  s.handle = ::GetStdHandle(which);
  DWORD mode = 0;
  s.isConsole = s.handle != nullptr && s.handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(s.handle, &mode) != 0;
  return s;
}

// The standard handles and what they are, looked at once per process: they do not
// change during a run, and asking the console on every message would cost a call each.
const Streams& streams() {
  static const Streams cached{probe(STD_OUTPUT_HANDLE), probe(STD_ERROR_HANDLE)};
  return cached;
}

// Cuts at most `limit` bytes off the front of `text`, never inside a UTF-8 sequence.
std::string_view takePiece(std::string_view& text, std::size_t limit) {
  std::size_t cut = std::min(text.size(), limit);
  if (cut < text.size()) {
    std::size_t back = cut;
    while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
    if (back > 0) cut = back;
  }
  std::string_view piece = text.substr(0, cut);
  text.remove_prefix(cut);
  return piece;
}

void writeToConsole(HANDLE handle, std::string_view text) {
  while (!text.empty()) {
    const std::wstring wide = windows::widen(takePiece(text, 8192));
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) {
        return;  // a closed console is nothing the run can mend
      }
      rest.remove_prefix(written);
    }
  }
}

void writeBytes(HANDLE handle, std::string_view text) {
  while (!text.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, text.data(), piece, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

const Stream& streamFor(ConsoleStream stream) { return stream == ConsoleStream::Out ? streams().out : streams().err; }

}  // namespace

void writeConsole(ConsoleStream stream, std::string_view text) {
  const Stream& s = streamFor(stream);
  if (s.handle == nullptr || s.handle == INVALID_HANDLE_VALUE || text.empty()) return;
  // Straight to the handle, no buffer: both streams keep the order the run prints in.
  if (s.isConsole) {
    writeToConsole(s.handle, text);
  } else {
    writeBytes(s.handle, text);
  }
}

bool isInteractiveConsole(ConsoleStream stream) { return streamFor(stream).isConsole; }

void writeConsoleColoured(ConsoleStream stream, ConsoleColour colour, std::string_view text) {
  const Stream& s = streamFor(stream);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!s.isConsole || !::GetConsoleScreenBufferInfo(s.handle, &info)) {
    writeConsole(stream, text);
    return;
  }
  // Only the text colour changes; the background the user chose stays.
  const WORD foreground = colour == ConsoleColour::Red ? FOREGROUND_RED | FOREGROUND_INTENSITY
                                                       : FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY;
  const WORD old = info.wAttributes;
  ::SetConsoleTextAttribute(s.handle, static_cast<WORD>((old & ~0x0F) | foreground));
  writeToConsole(s.handle, text);
  ::SetConsoleTextAttribute(s.handle, old);
}

}  // namespace langexport
