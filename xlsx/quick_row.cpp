#include "xlsx/quick_row.h"

#include <array>
#include <cstring>
#include <span>

#include "xlsx/plain_text.h"
#include "xml/reader.h"
#include "workbook/limits.h"

namespace langexport {
namespace {

// The rarer shapes (texts that are not ASCII alone, inline strings, cell heads Excel does not
// write) kept out of line, so that the loop over the cells Excel writes stays whole and small.
#if defined(__GNUC__)
#define RARELY [[gnu::noinline, gnu::cold]]
#else
#define RARELY
#endif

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

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest count read here; a longer one (which readCount in the event path reads in
// full) sends the row to the event path.
constexpr std::size_t kCountDigits = 18;

// Where the reading stands. The bytes read end with a '<' or '>', which no byte class below holds:
// a loop over one class stops before the end without checking for it, once the cursor
// stands before the end. Every other step checks the bytes it needs are there, so a row cut
// short is simply not read here.
struct Cursor {
  const char* p;
  const char* end;

  std::size_t left() const { return static_cast<std::size_t>(end - p); }
  // Words of up to eight bytes (no more: the bytes between the loads are not compared),
  // compared as two loads that may overlap.
  bool at(std::string_view word) const {
    const std::size_t n = word.size();
    if (left() < n) return false;
    if (n >= 4) return load32(p) == load32(word.data()) && load32(p + n - 4) == load32(word.data() + n - 4);
    if (n >= 2) return load16(p) == load16(word.data()) && load16(p + n - 2) == load16(word.data() + n - 2);
    return n == 0 || *p == word[0];
  }
  bool take(std::string_view word) {
    if (!at(word)) return false;
    p += word.size();
    return true;
  }
  // Bytes of class `cls` from the cursor on (none at the end).
  void pass(unsigned char cls) {
    if (p == end) return;
    while (is(*p, cls)) ++p;
  }
  // Plain bytes up to `stop`, which is passed over; false when another byte comes first or
  // the input ends.
  bool plainUntil(char stop, std::string_view& out) {
    const char* start = p;
    pass(kPlain);
    if (p == end || *p != stop) return false;
    out = std::string_view(start, static_cast<std::size_t>(p - start));
    ++p;
    return true;
  }

  static std::uint32_t load32(const char* q) {
    std::uint32_t v = 0;
    std::memcpy(&v, q, 4);
    return v;
  }
  static std::uint64_t load64(const char* q) {
    std::uint64_t v = 0;
    std::memcpy(&v, q, 8);
    return v;
  }
  static std::uint16_t load16(const char* q) {
    std::uint16_t v = 0;
    std::memcpy(&v, q, 2);
    return v;
  }
};

// Digits from the cursor on, read as a number (up to 19 of them fit; the callers take at
// most 18), and how many there were.
inline std::size_t digits(Cursor& c, std::int64_t& value) {
  const char* start = c.p;
  std::uint64_t v = 0;
  if (c.p != c.end) {
    while (isDigit(*c.p)) v = v * 10 + static_cast<std::uint64_t>(*c.p++ - '0');
  }
  value = static_cast<std::int64_t>(v);
  return static_cast<std::size_t>(c.p - start);
}

// The name of one ` name="` after a tag's name, with the cursor on the value's first byte;
// an empty name when the tag's attributes end there (no space). False on anything else.
inline bool attributeName(Cursor& c, std::string_view& name) {
  name = {};
  if (c.p == c.end || *c.p != ' ') return true;
  ++c.p;
  const char* start = c.p;
  if (c.p == c.end || !(*c.p >= 'A' && *c.p <= 'z' && is(*c.p, kName))) return false;
  ++c.p;
  c.pass(kName);
  name = std::string_view(start, static_cast<std::size_t>(c.p - start));
  return c.take("=\"");
}

// Which attribute of those the reading depends on `name` is, by its local name (any prefix
// is ignored, as the event path ignores it): 'r', 's', 't', or 0 for any other.
inline char knownAttribute(std::string_view name) {
  if (name.size() == 1) return name[0] == 'r' || name[0] == 's' || name[0] == 't' ? name[0] : 0;
  if (name[name.size() - 2] != ':') return 0;  // most names: no one-letter local name
  for (const char known : {'r', 's', 't'}) {
    if (hasLocalName(name, std::string_view(&known, 1))) return known;
  }
  return 0;
}

// The attributes of `<row>` and `<c>` passed over unread (quick_row.h lists them): they say
// nothing the event path takes. Any other sends the row to the event path.
// The local name of `name` (after its one prefix), as hasLocalName takes it; empty for a
// name with two prefixes, which is none of those listed.
inline std::string_view localName(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return name;
  const std::string_view local = name.substr(colon + 1);
  return local.find(':') == std::string_view::npos ? local : std::string_view{};
}

inline bool skippedRowAttribute(std::string_view name) {
  // Mostly as Excel writes them: those looked for first as they stand.
  if (name == "spans" || name == "x14ac:dyDescent") return true;
  const std::string_view local = localName(name);
  // Told apart by their first byte, then compared whole.
  switch (local.empty() ? '\0' : local[0]) {
    case 's': return local == "spans" || local == "s" || local == "space";
    case 'h': return local == "ht";
    case 'c': return local == "customHeight" || local == "customFormat" || local == "collapsed";
    case 'd': return local == "dyDescent";
    case 'o': return local == "outlineLevel";
    case 't': return local == "thickTop" || local == "thickBot";
    case 'p': return local == "ph";
    default: return false;
  }
}

inline bool skippedCellAttribute(std::string_view name) {
  const std::string_view local = localName(name);
  return local == "cm" || local == "vm" || local == "ph" || local == "space";
}

// A count of 1 to kCountDigits digits ending at `stop`; false on anything else, the cursor
// then anywhere.
inline bool countUntil(Cursor& c, char stop, std::int64_t& value) {
  std::int64_t v = 0;
  const std::size_t count = digits(c, v);
  if (count == 0 || count > kCountDigits || c.p == c.end || *c.p != stop) return false;
  ++c.p;
  value = v;
  return true;
}

// readCellReference's reading of a reference of up to 7 row digits, then the closing quote
// (longer: false, and the row goes to the event path, which reads it in full).
inline bool reference(Cursor& c, std::int64_t& column) {
  std::int64_t letters = 0;
  std::size_t k = 0;
  while (k < 4 && c.p != c.end && *c.p >= 'A' && *c.p <= 'Z') {
    letters = letters * 26 + (*c.p++ - 'A' + 1);
    ++k;
  }
  if (k == 0 || letters > kMaxColumns) return false;
  std::int64_t row = 0;
  const std::size_t count = digits(c, row);
  if (count == 0 || count > 7 || c.p == c.end || *c.p != '"' || row < 1 || row > kMaxRows) return false;
  ++c.p;
  column = letters - 1;
  return true;
}

// What the event path makes of a style `s`: its count, or 0 when it is none (empty, or a
// byte other than a digit); false for a count too long to read here.
inline bool style(Cursor& c, std::int64_t& value) {
  std::int64_t v = 0;
  const std::size_t count = digits(c, v);
  if (c.p != c.end && *c.p == '"') {
    if (count > kCountDigits) return false;
    ++c.p;
    value = v;
    return true;
  }
  std::string_view rest;
  if (!c.plainUntil('"', rest)) return false;
  value = 0;
  return true;
}

// The tag's end after its attributes: '>' (`closed` false) or "/>" (`closed` true).
inline bool tagEnd(Cursor& c, bool& closed) {
  // Mostly '>': it is looked for first.
  closed = false;
  if (c.p != c.end && *c.p == '>') {
    ++c.p;
    return true;
  }
  closed = c.take("/>");
  return closed || c.take(">");
}

// A formula `<f …/>` or `<f …>text</f>` whose "<f" was read, passed over.
bool formula(Cursor& c) {
  // "<f" opens a formula only when its name ends there.
  if (c.p == c.end || (*c.p != ' ' && *c.p != '>' && *c.p != '/')) return false;
  std::string_view name, value;
  for (;;) {
    if (!attributeName(c, name)) return false;
    if (name.empty()) break;
    if (!c.plainUntil('"', value)) return false;
  }
  bool closed = false;
  if (!tagEnd(c, closed)) return false;
  return closed || (c.plainUntil('<', value) && c.take("/f>"));
}

// A cell's start tag as Excel writes it, after its "<c": ` r="REF"`, then ` s="N"` and
// ` t="T"` when there, in that order, and its end. False (the cursor anywhere) for any other
// shape, which the general reading below takes.
inline bool excelCellHead(Cursor& c, QuickCell& out, bool& closed, std::string_view rowDigits) {
  if (!c.take(" r=\"")) return false;
  // Mostly the reference names the row's own number as the row wrote it: the same digits,
  // which were found a valid row number there, need no second reading.
  std::int64_t letters = 0;
  std::size_t k = 0;
  const char* start = c.p;
  while (k < 4 && c.p != c.end && *c.p >= 'A' && *c.p <= 'Z') {
    letters = letters * 26 + (*c.p - 'A' + 1);
    ++c.p;
    ++k;
  }
  if (k != 0 && letters <= kMaxColumns && !rowDigits.empty() && c.left() > rowDigits.size() && c.at(rowDigits) &&
      c.p[rowDigits.size()] == '"') {
    c.p += rowDigits.size() + 1;
    out.column = letters - 1;
  } else {
    c.p = start;
    if (!reference(c, out.column)) return false;
  }
  if (c.take(" s=\"")) {
    // Mostly one digit: no count to read.
    if (c.left() >= 2 && isDigit(c.p[0]) && c.p[1] == '"') {
      out.style = c.p[0] - '0';
      c.p += 2;
    } else if (!style(c, out.style)) {
      return false;
    }
  }
  // Mostly a shared string's: the same type plainUntil reads, in one comparison.
  if (c.at(" t=\"s\"")) {
    out.type = std::string_view(c.p + 4, 1);
    c.p += 6;
  } else if (c.take(" t=\"") && !c.plainUntil('"', out.type)) {
    return false;
  }
  if (tagEnd(c, closed)) return true;
  // Some programs mark the cells of texts with spaces at their ends so: passed over.
  return c.take(" xml:spa") && c.take("ce=\"pres") && c.take("erve\"") && tagEnd(c, closed);
}

// A cell's start tag after its "<c", attributes in any order; false when it is not plain.
RARELY bool cellHead(Cursor& c, QuickCell& out, bool& closed) {
  // "<c" opens a cell only when its name ends there.
  if (c.p == c.end || (*c.p != ' ' && *c.p != '>' && *c.p != '/')) return false;
  bool hasReference = false, hasType = false, hasStyle = false;
  std::string_view name, value;
  for (;;) {
    if (!attributeName(c, name)) return false;
    if (name.empty()) break;
    switch (knownAttribute(name)) {
      case 'r':
        if (hasReference || !reference(c, out.column)) return false;
        hasReference = true;
        break;
      case 's':
        if (hasStyle || !style(c, out.style)) return false;
        hasStyle = true;
        break;
      case 't':
        if (hasType || !c.plainUntil('"', out.type)) return false;
        hasType = true;
        break;
      default:
        if (!skippedCellAttribute(name) || !c.plainUntil('"', value)) return false;
        break;
    }
  }
  return tagEnd(c, closed);
}

// Where a row's texts are read from and where those with references go.
struct RowTexts {
  std::string_view bytes;  // the bytes read, as far as the Cursor's end
  std::string& resolved;   // QuickRow::texts
};

// The rest of a text that is not printable ASCII alone, from `start`, the cursor on the first
// byte that is not: read by finishPlainText, the plain string items' rule (in a file of its
// own, which also keeps it out of the cells' loop here).
RARELY bool wideText(Cursor& c, RowTexts& texts, QuickCell& out, const char* start) {
  const std::size_t from = static_cast<std::size_t>(start - texts.bytes.data());
  std::size_t i = static_cast<std::size_t>(c.p - texts.bytes.data());
  const std::size_t at = texts.resolved.size();
  bool referenced = false;
  if (!finishPlainText(texts.bytes, from, i, texts.resolved, referenced)) return false;
  if (referenced) {
    out.textAt = at;
    // Only its size counts until the row is read: the texts may move as later ones join.
    out.value = std::string_view(texts.resolved).substr(at);
  } else {
    out.value = texts.bytes.substr(from, i - from);
  }
  c.p = texts.bytes.data() + i + 1;
  return true;
}

// A text up to its '<', which is passed over: printable ASCII read here, anything else
// (UTF-8, tabs, line feeds, references) by wideText.
inline bool text(Cursor& c, RowTexts& texts, QuickCell& out) {
  const char* start = c.p;
  return c.plainUntil('<', out.value) || wideText(c, texts, out, start);
}

// A text's start tag `<v xml:space="preserve">` or `<t xml:space="preserve">` (`open` its
// "<v" or "<t"), as the programs that write workbooks mark texts with spaces at their ends
// (some mark every one): the texts keep their spaces whatever it says.
inline bool takeSpacePreserve(Cursor& c, std::string_view open) {
  // Cursor::take compares words of up to eight bytes: longer ones are taken piece by piece.
  const char* start = c.p;
  if (c.take(open) && c.take(" xml:spa") && c.take("ce=\"pres") && c.take("erve\">")) return true;
  c.p = start;
  return false;
}

// An inline string's one text `<t>…</t></is></c>` (or `<t xml:space="preserve">`), its "<is>" read.
RARELY bool inlineText(Cursor& c, RowTexts& texts, QuickCell& out) {
  if (!c.take("<t>") && !takeSpacePreserve(c, "<t")) return false;
  return text(c, texts, out) && c.take("/t></is>") && c.take("</c>");
}

// A cell whose "<c" was read.
inline bool cell(Cursor& c, QuickCell& out, std::string_view rowDigits, RowTexts& texts) {
  const char* head = c.p;
  bool closed = false;
  if (!excelCellHead(c, out, closed, rowDigits)) {
    c.p = head;
    out = QuickCell{};
    if (!cellHead(c, out, closed)) return false;
  }
  if (closed) return true;
  // A value comes far more often than an inline string or a formula, which are looked for
  // only when it does not.
  if (!c.take("<v>") && !takeSpacePreserve(c, "<v")) {
    if (c.take("<is>")) return out.type == "inlineStr" && inlineText(c, texts, out);
    const bool hasFormula = c.take("<f");
    if (hasFormula && !formula(c)) return false;
    if (!c.take("<v>")) {
      const bool emptyValue = c.take("<v/>");
      out.formulaWithoutResult = hasFormula && !emptyValue;
      return c.take("</c>");
    }
  }
  const char* start = c.p;
  if (out.type.size() == 1 && out.type[0] == 's') {
    // Its shared string's number, read here once.
    std::int64_t number = 0;
    if (countUntil(c, '<', number)) {
      out.value = std::string_view(start, static_cast<std::size_t>(c.p - 1 - start));
      out.shared = number;
      return c.take("/v></c>");
    }
    c.p = start;
  }
  // "/v>" and then "</c>", compared as one.
  return text(c, texts, out) && c.take("/v></c>");
}

// A row's start tag after its "<row", attributes in any order. One written ` r="N"` first
// has what follows kept in out.headTails.
bool rowHead(Cursor& c, QuickRow& out, bool& closed, std::string_view& digits) {
  const char* first = c.p;
  const char* tail = nullptr;  // right after the value of r, when it comes first as ` r="N"`
  bool hasNumber = false, hasHidden = false;
  std::string_view name, value;
  for (;;) {
    if (!attributeName(c, name)) return false;
    if (name.empty()) break;
    if (hasLocalName(name, "hidden")) {
      if (hasHidden || !c.plainUntil('"', value)) return false;
      hasHidden = true;
      out.hidden = value == "1" || value == "true";
    } else if (knownAttribute(name) == 'r') {
      const char* start = c.p;
      if (hasNumber || !countUntil(c, '"', out.number) || out.number < 1 || out.number > kMaxRows) return false;
      digits = std::string_view(start, static_cast<std::size_t>(c.p - 1 - start));
      if (name.size() == 1 && name.data() == first + 1) tail = c.p;
      hasNumber = true;
    } else if (!skippedRowAttribute(name) || !c.plainUntil('"', value)) {
      return false;
    }
  }
  if (!tagEnd(c, closed)) return false;
  if (tail != nullptr) {
    out.lastTail = out.nextTail;
    out.headTails[out.nextTail].assign(tail, static_cast<std::size_t>(c.p - tail));
    out.tailsHidden[out.nextTail] = out.hidden;
    out.nextTail = (out.nextTail + 1) % kRowHeadsKept;
  }
  return true;
}

// Whether the bytes at the cursor are `tail`, a kept one; passes over them when they are.
inline bool takeTail(Cursor& c, const std::string& tail) {
  const std::size_t n = tail.size();
  if (n == 0 || c.left() < n) return false;
  // Kept tails mostly differ in their second eight bytes (the spans' end): most misses need no
  // call to compare them whole.
  if (n >= 16 && Cursor::load64(c.p + 8) != Cursor::load64(tail.data() + 8)) return false;
  if (std::memcmp(c.p, tail.data(), n) != 0) return false;
  c.p += tail.size();
  return true;
}

// A row's start tag written ` r="N"` and then the same bytes as one rowHead kept: read as
// rowHead read them. False (the cursor anywhere) for anything else.
inline bool repeatedHead(Cursor& c, QuickRow& out, bool& closed, std::string_view& digits) {
  if (!c.take(" r=\"")) return false;
  const char* start = c.p;
  if (!countUntil(c, '"', out.number) || out.number < 1 || out.number > kMaxRows) return false;
  digits = std::string_view(start, static_cast<std::size_t>(c.p - 1 - start));
  std::size_t k = out.lastTail;
  if (!takeTail(c, out.headTails[k])) {
    k = 0;
    while (k < kRowHeadsKept && (k == out.lastTail || !takeTail(c, out.headTails[k]))) ++k;
    if (k == kRowHeadsKept) return false;
    out.lastTail = k;
  }
  closed = out.headTails[k].ends_with("/>");
  out.hidden = out.tailsHidden[k];
  return true;
}

}  // namespace

bool readQuickRow(std::string_view bytes, std::size_t at, QuickRow& out) {
  // Only as far as the last '<' or '>' (the Cursor's rule): a whole row ends there or before.
  if (bytes.empty() || (bytes.back() != '>' && bytes.back() != '<')) bytes = bytes.substr(0, bytes.find_last_of("<>") + 1);
  if (at >= bytes.size()) return false;
  Cursor c{bytes.data() + at, bytes.data() + bytes.size()};
  if (!c.take("<row")) return false;
  out.number = 0;
  out.hidden = false;
  out.cells.clear();
  out.texts.clear();
  RowTexts texts{bytes, out.texts};
  bool closed = false;
  const char* head = c.p;
  std::string_view digits;  // of the row's number, as written
  if (!repeatedHead(c, out, closed, digits)) {
    c.p = head;
    out.number = 0;
    digits = {};
    if (!rowHead(c, out, closed, digits)) return false;
  }
  // The cells' references are compared with them as a word of at most eight bytes.
  if (digits.size() > 7) digits = {};
  out.bareRowsAfter = 0;
  if (!closed) {
    std::size_t cellsRead = 0;
    bool afterBare = false;  // the cell before was bare: out.cells.back() is its run
    while (c.take("<c")) {
      // No row has more cells than a worksheet has columns: such a row is the event path's
      // to refuse, before it costs a cell record each.
      if (cellsRead >= static_cast<std::size_t>(kMaxColumns)) return false;
      ++cellsRead;
      if (c.at("/>")) {
        // A bare cell: it joins the run of those right before it, or starts one.
        const std::size_t offset = static_cast<std::size_t>(c.p - bytes.data()) - 2;
        c.p += 2;
        if (afterBare) {
          ++out.cells.back().count;
        } else {
          out.cells.emplace_back().offset = offset;
          afterBare = true;
        }
        continue;
      }
      afterBare = false;
      out.cells.emplace_back();
      QuickCell& cellRead = out.cells.back();
      const std::size_t offset = static_cast<std::size_t>(c.p - bytes.data()) - 2;
      if (!cell(c, cellRead, digits, texts)) return false;
      cellRead.offset = offset;
    }
    if (!c.take("</row>")) return false;
    // The resolved texts stand still only now that all are there.
    for (QuickCell& cellRead : out.texts.empty() ? std::span<QuickCell>() : std::span<QuickCell>(out.cells)) {
      if (cellRead.textAt != kNoText) cellRead.value = std::string_view(out.texts).substr(cellRead.textAt, cellRead.value.size());
    }
  }
  // Runs of bare rows (each a count carried on) are passed over in one scan.
  if (closed && c.p - (bytes.data() + at) == static_cast<std::ptrdiff_t>(kBareRow.size())) {
    while (c.take(kBareRow)) ++out.bareRowsAfter;
  }
  out.end = static_cast<std::size_t>(c.p - bytes.data());
  return true;
}

}  // namespace langexport
