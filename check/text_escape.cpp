#include "check/text_escape.h"

#include "check/utf8_step.h"

namespace langexport {

namespace {

void appendHexByte(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[(value >> 4) & 0xF];
  out += kHex[value & 0xF];
}

// Whether a character goes out as it is: valid UTF-8, neither a control nor a Unicode line end.
bool standsAsItIs(const Utf8Step& step) {
  return step.valid && step.codePoint >= 0x20 && step.codePoint != 0x7F && step.codePoint != 0x85 &&
         step.codePoint != 0x2028 && step.codePoint != 0x2029;
}

// Appends the escaped form of the character `step` read at `at`, one that does not stand as it is.
void appendEscape(std::string& out, std::string_view text, std::size_t at, const Utf8Step& step) {
  if (!step.valid) {
    for (std::size_t k = 0; k < step.length; ++k) appendHexByte(out, static_cast<unsigned char>(text[at + k]));
  } else if (step.codePoint == '\n') {
    out += "\\n";
  } else if (step.codePoint == '\t') {
    out += "\\t";
  } else if (step.codePoint == '\r') {
    out += "\\r";
  } else if (step.codePoint < 0x20 || step.codePoint == 0x7F) {
    appendHexByte(out, static_cast<unsigned>(step.codePoint));
  } else if (step.codePoint == 0x85) {
    out += "\\u0085";
  } else if (step.codePoint == 0x2028) {
    out += "\\u2028";
  } else if (step.codePoint == 0x2029) {
    out += "\\u2029";
  }
}

}  // namespace

// Characters that stand as they are go out in runs: a report line quotes long cells.
void appendEscapedText(std::string& out, std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++i;
      continue;
    }
    const Utf8Step step = utf8StepAt(text, i);
    if (standsAsItIs(step)) {
      i += step.length;
      continue;
    }
    out.append(text.substr(run, i - run));
    appendEscape(out, text, i, step);
    i += step.length;
    run = i;
  }
  out.append(text.substr(run));
}

void appendEscapedTextPlain(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8StepAt(text, i);
    if (standsAsItIs(step)) {
      out.append(text.substr(i, step.length));
    } else {
      appendEscape(out, text, i, step);
    }
    i += step.length;
  }
}

std::string escapedText(std::string_view text) {
  std::string out;
  appendEscapedText(out, text);
  return out;
}

std::string quotedText(std::string_view text) {
  std::size_t end = 0;
  std::size_t chars = 0;
  while (end < text.size() && chars < kQuotedTextMaxChars) {
    end += utf8StepAt(text, end).length;
    ++chars;
  }
  std::string out = "\"";
  appendEscapedText(out, text.substr(0, end));
  out += '"';
  if (end < text.size()) out += "…";
  return out;
}

}  // namespace langexport
