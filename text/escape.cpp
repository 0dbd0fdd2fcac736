#include "text/escape.h"

#include "text/utf8_step.h"

namespace langexport {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned value) {
  out += "\\x";
  out += kHex[(value >> 4) & 0xF];
  out += kHex[value & 0xF];
}

bool readsBytes(EscapeMode mode) { return mode == EscapeMode::FileBytes || mode == EscapeMode::ArgumentBytes; }

// Whether an ASCII character goes out as it is.
bool asciiStands(char32_t c, EscapeMode mode) {
  if (mode == EscapeMode::JsonString) return c >= 0x20 && c != '"' && c != '\\';
  return c >= 0x20 && c != 0x7F;
}

// The character at `at` as the mode reads it: one byte, or one UTF-8 step.
Utf8Step stepAt(std::string_view text, std::size_t at, EscapeMode mode) {
  if (readsBytes(mode)) return Utf8Step{static_cast<unsigned char>(text[at]), 1, true};
  return utf8StepAt(text, at);
}

bool standsAsItIs(const Utf8Step& step, EscapeMode mode) {
  if (!step.valid) return mode == EscapeMode::RunReport;
  const char32_t c = step.codePoint;
  if (c < 0x80) return asciiStands(c, mode);
  if (readsBytes(mode)) return true;
  // The Unicode line ends; JSON has no short form for NEL, and its readers keep it.
  return c != 0x2028 && c != 0x2029 && (c != 0x85 || mode == EscapeMode::JsonString);
}

// Appends the escaped form of the character `step` read at `at`, one that does not stand.
void appendEscape(std::string& out, std::string_view text, std::size_t at, const Utf8Step& step, EscapeMode mode) {
  const char32_t c = step.codePoint;
  if (!step.valid) {
    if (mode == EscapeMode::JsonString) {
      out += "\xEF\xBF\xBD";
    } else {
      for (std::size_t k = 0; k < step.length; ++k) appendHexByte(out, static_cast<unsigned char>(text[at + k]));
    }
  } else if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (mode != EscapeMode::ArgumentBytes && (c == '\n' || c == '\t' || c == '\r')) {
    out += '\\';
    out += c == '\n' ? 'n' : c == '\t' ? 't' : 'r';
  } else if (mode == EscapeMode::JsonString && (c == '\b' || c == '\f')) {
    out += c == '\b' ? "\\b" : "\\f";
  } else if (mode != EscapeMode::JsonString && (c < 0x20 || c == 0x7F)) {
    appendHexByte(out, static_cast<unsigned>(c));
  } else {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  }
}

}  // namespace

// Characters that stand as they are go out in runs: report lines quote long cells.
void appendEscaped(std::string& out, std::string_view text, EscapeMode mode) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 ? asciiStands(byte, mode) : readsBytes(mode)) {
      ++i;
      continue;
    }
    const Utf8Step step = stepAt(text, i, mode);
    if (standsAsItIs(step, mode)) {
      i += step.length;
      continue;
    }
    out.append(text.substr(run, i - run));
    appendEscape(out, text, i, step, mode);
    i += step.length;
    run = i;
  }
  out.append(text.substr(run));
}

void appendEscapedPlain(std::string& out, std::string_view text, EscapeMode mode) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = stepAt(text, i, mode);
    if (standsAsItIs(step, mode)) {
      out.append(text.substr(i, step.length));
    } else {
      appendEscape(out, text, i, step, mode);
    }
    i += step.length;
  }
}

std::string escaped(std::string_view text, EscapeMode mode) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text, mode);
  return out;
}

void appendQuoted(std::string& out, std::string_view text, EscapeMode mode, std::size_t maxChars) {
  std::size_t end = text.size();
  if (maxChars < text.size()) {
    end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) end += utf8StepAt(text, end).length;
  }
  out += '"';
  appendEscaped(out, text.substr(0, end), mode);
  out += '"';
  if (end < text.size()) out += "…";
}

std::string quoted(std::string_view text, EscapeMode mode, std::size_t maxChars) {
  std::string out;
  appendQuoted(out, text, mode, maxChars);
  return out;
}

}  // namespace langexport
