#include "xlsx/quick_row.h"

#include <array>

#include "xml/reader.h"

namespace langexport {
namespace {

constexpr std::int64_t kMaxRows = 1048576;
constexpr std::int64_t kMaxColumns = 16384;

// Byte classes, one table lookup a byte: a name's bytes, and printable ASCII that means
// itself in text and in a double-quoted value alike.
constexpr unsigned char kName = 1, kPlain = 2;
constexpr auto kClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0x20; c <= 0x7E; ++c) {
    if (c != '<' && c != '&' && c != '>' && c != '"') t[static_cast<std::size_t>(c)] |= kPlain;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_' ||
        c == '-' || c == '.') {
      t[static_cast<std::size_t>(c)] |= kName;
    }
  }
  return t;
}();

inline bool is(char c, unsigned char cls) { return (kClass[static_cast<unsigned char>(c)] & cls) != 0; }

// What readCount in the event path makes of `text`, for counts of up to 18 digits; a longer
// one is Long, and the row goes to the event path.
enum class Count { Ok, None, Long };

Count quickCount(std::string_view text, std::int64_t& value) {
  if (text.empty()) return Count::None;
  if (text.size() > 18) return Count::Long;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return Count::None;
    v = v * 10 + (c - '0');
  }
  value = v;
  return Count::Ok;
}

// readCellReference's reading of a reference of up to 7 row digits (longer: false, and the
// row goes to the event path, which reads it in full).
bool quickReference(std::string_view reference, std::int64_t& column) {
  std::size_t k = 0;
  std::int64_t letters = 0;
  while (k < reference.size() && k < 4 && reference[k] >= 'A' && reference[k] <= 'Z') {
    letters = letters * 26 + (reference[k] - 'A' + 1);
    ++k;
  }
  const std::size_t digits = reference.size() - k;
  if (k == 0 || letters > kMaxColumns || digits == 0 || digits > 7) return false;
  std::int64_t row = 0;
  for (; k < reference.size(); ++k) {
    if (reference[k] < '0' || reference[k] > '9') return false;
    row = row * 10 + (reference[k] - '0');
  }
  if (row < 1 || row > kMaxRows) return false;
  column = letters - 1;
  return true;
}

struct Cursor {
  std::string_view s;
  std::size_t i;

  bool at(std::string_view word) const {
    if (s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (s[i + k] != word[k]) return false;
    }
    return true;
  }
  bool take(std::string_view word) {
    if (!at(word)) return false;
    i += word.size();
    return true;
  }
  // Plain bytes up to '<'; false when another byte comes first or the input ends.
  bool text(std::string_view& out) {
    const std::size_t start = i;
    while (i < s.size() && is(s[i], kPlain)) ++i;
    if (i >= s.size() || s[i] != '<') return false;
    out = s.substr(start, i - start);
    return true;
  }
};

// One ` name="value"` after a tag's name; `name` empty when the tag's attributes end there.
// False on anything but that or the tag's end.
bool attribute(Cursor& c, std::string_view& name, std::string_view& value) {
  name = {};
  if (c.i >= c.s.size() || c.s[c.i] != ' ') return true;
  const std::size_t start = ++c.i;
  if (c.i >= c.s.size() || !(c.s[c.i] >= 'A' && c.s[c.i] <= 'z' && is(c.s[c.i], kName))) return false;
  while (c.i < c.s.size() && is(c.s[c.i], kName)) ++c.i;
  name = c.s.substr(start, c.i - start);
  if (!c.take("=\"")) return false;
  const std::size_t valueStart = c.i;
  while (c.i < c.s.size() && is(c.s[c.i], kPlain)) ++c.i;
  if (c.i >= c.s.size() || c.s[c.i] != '"') return false;
  value = c.s.substr(valueStart, c.i - valueStart);
  ++c.i;
  return true;
}

// Reads the attributes of a tag whose name was read; `seen` is called with each. Ends after
// '>' (`closed` false) or "/>" (`closed` true).
template <typename Seen>
bool attributes(Cursor& c, bool& closed, Seen seen) {
  for (;;) {
    std::string_view name, value;
    if (!attribute(c, name, value)) return false;
    if (name.empty()) break;
    if (!seen(name, value)) return false;
  }
  closed = c.take("/>");
  return closed || c.take(">");
}

// A formula `<f …/>` or `<f …>text</f>`, passed over.
bool formula(Cursor& c) {
  bool closed = false;
  if (!attributes(c, closed, [](std::string_view, std::string_view) { return true; })) return false;
  std::string_view text;
  return closed || (c.text(text) && c.take("</f>"));
}

bool cell(Cursor& c, QuickCell& out) {
  out = QuickCell{};
  out.offset = c.i - 2;
  bool hasReference = false, hasType = false, hasStyle = false, closed = false;
  const bool read = attributes(c, closed, [&](std::string_view name, std::string_view value) {
    if (hasLocalName(name, "r")) {
      if (hasReference || !quickReference(value, out.column)) return false;
      hasReference = true;
    } else if (hasLocalName(name, "t")) {
      if (hasType) return false;
      hasType = true;
      out.type = value;
    } else if (hasLocalName(name, "s")) {
      if (hasStyle) return false;
      hasStyle = true;
      const Count count = quickCount(value, out.style);
      if (count == Count::Long) return false;
      if (count == Count::None) out.style = 0;
    }
    return true;
  });
  if (!read) return false;
  if (closed) return true;
  if (c.take("<f") && !formula(c)) return false;
  if (c.take("<v>")) {
    if (!c.text(out.value) || !c.take("</v>")) return false;
  } else if (c.at("<v/>")) {
    c.i += 4;
  }
  return c.take("</c>");
}

}  // namespace

bool readQuickRow(std::string_view bytes, std::size_t at, QuickRow& out) {
  Cursor c{bytes, at};
  if (!c.take("<row")) return false;
  out.number = 0;
  out.hidden = false;
  out.cells.clear();
  bool hasNumber = false, hasHidden = false, closed = false;
  const bool read = attributes(c, closed, [&](std::string_view name, std::string_view value) {
    if (hasLocalName(name, "hidden")) {
      if (hasHidden) return false;
      hasHidden = true;
      out.hidden = value == "1" || value == "true";
      return true;
    }
    if (!hasLocalName(name, "r")) return true;
    if (hasNumber || quickCount(value, out.number) != Count::Ok || out.number < 1 || out.number > kMaxRows) return false;
    hasNumber = true;
    return true;
  });
  if (!read) return false;
  if (!closed) {
    while (c.take("<c")) {
      // "<c" opens a cell only when its name ends there.
      if (c.i < bytes.size() && bytes[c.i] != ' ' && bytes[c.i] != '>' && bytes[c.i] != '/') return false;
      out.cells.emplace_back();
      if (!cell(c, out.cells.back())) return false;
    }
    if (!c.take("</row>")) return false;
  }
  out.end = c.i;
  return true;
}

}  // namespace langexport
