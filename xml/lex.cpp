/*
 * Checks stretches of the input for well-formedness without building the values they stand for.
 * The scanning loops share a pattern: skipText or skipPlain jumps over plain bytes, the loop
 * handles the bytes special to its construct, and checkOther settles what is left. The scanners
 * return an end or move the caller's cursor, while comment and processingInstruction set r.pos.
 * Failures end in fail, which fills r.failure and returns false; failAt and failCutShort refine
 * the reason or the mark that tells input ended too early from input that is wrong. `rewrite` is
 * only ever set, so a caller must clear it first.
 */
#include "xml/lex.h"

#include <algorithm>
#include <cstdio>

#include "xml/chars.h"
#include "text/escape.h"
#include "simd/scan.h"
#include "xml/text.h"

namespace langexport::xmllex {
namespace {

// Pads to at least four hex digits, so 0x1 gives "U+0001"; the longest code point, "U+10FFFF",
// fits the buffer with its terminator.
std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

bool endsAt(const XmlReaderState& r, std::size_t at) {
  const std::string_view s = r.input;
  // Tested first because isCutUtf8 reads the byte at its start.
  if (at >= s.size()) return true;
  const auto* base = reinterpret_cast<const Byte*>(s.data());
  return isCutUtf8(base + at, base + s.size());
}

bool fail(XmlReaderState& r, std::size_t at, std::string_view reason) {
  r.failure.offset = std::min(at, r.input.size());
  r.failure.reason = reason;
  r.failure.cutShort = at >= r.input.size();
  r.failed = true;
  return false;
}

bool failCutShort(XmlReaderState& r, std::size_t at, std::string_view reason) {
  fail(r, at, reason);
  // fail derives cutShort from the offset and leaves it false for a word that began before the
  // end, such as `SYS`, so the override has to come after the call.
  r.failure.cutShort = true;
  return false;
}

// A failure at a byte that broke some construct: when the byte is itself not allowed,
// that is the more useful reason.
bool failAt(XmlReaderState& r, std::size_t at, std::string_view reason) {
  const std::string_view s = r.input;
  // The tests run from the more basic fault to the less: end of input, broken UTF-8, forbidden
  // character, and only then `reason`. A 0x01 where '>' was due thus gives "invalid character
  // U+0001".
  if (at >= s.size()) return fail(r, at, "unexpected end of file");
  const auto* base = reinterpret_cast<const Byte*>(s.data());
  char32_t c = 0;
  if (readUtf8(base + at, base + s.size(), c) == 0) {
    // E2 82 as the last two bytes is a character cut in two; E2 41 cannot become valid with more
    // input and fails plainly.
    if (isCutUtf8(base + at, base + s.size())) return failCutShort(r, at, "invalid UTF-8");
    return fail(r, at, "invalid UTF-8");
  }
  if (!isXmlChar(c)) return fail(r, at, "invalid character " + codePoint(c));
  return fail(r, at, reason);
}

namespace {

// Checks the run of non-ASCII characters at i and moves past it.
bool checkUtf8(XmlReaderState& r, std::size_t& i) {
  const auto* base = reinterpret_cast<const Byte*>(r.input.data());
  const auto* end = base + r.input.size();
  const Byte* p = base + i;
  // The first round runs without a test, so i must be inside the input, on a byte of 0x80 or more.
  do {
    const Byte b0 = *p;
    // Three-byte sequences led by E1..EC or EE (most of CJK) need no range check beyond
    // their continuation bytes: they can be neither overlong, surrogates nor U+FFFE/FFFF.
    if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE) && end - p >= 3 &&
        (((p[1] & 0xC0) ^ 0x80) | ((p[2] & 0xC0) ^ 0x80)) == 0) {
      // `continue` in a do-while jumps to the condition, so the end is tested before the next
      // read. The mask above is 0 only if both bytes are continuations: B8 gives 80 ^ 80 = 0, 41
      // gives 40 ^ 80 = C0.
      p += 3;
      continue;
    }
    char32_t c = 0;
    const std::size_t len = readUtf8(p, end, c);
    if (len == 0 && isCutUtf8(p, end)) return failCutShort(r, static_cast<std::size_t>(p - base), "invalid UTF-8");
    if (len == 0) return fail(r, static_cast<std::size_t>(p - base), "invalid UTF-8");
    // readUtf8 has already refused surrogates and values above U+10FFFF, so these two are the only
    // non-ASCII characters left to forbid.
    if (c >= 0xFFFE && c <= 0xFFFF) return fail(r, static_cast<std::size_t>(p - base), "invalid character " + codePoint(c));
    p += len;
  } while (p < end && *p >= 0x80);
  i = static_cast<std::size_t>(p - base);
  return true;
}

}  // namespace

// The byte at i stopped a plain run and is not special where it stands: a carriage
// return passes, a non-ASCII character is checked, any other control byte fails.
bool checkOther(XmlReaderState& r, std::size_t& i) {
  const Byte c = static_cast<Byte>(r.input[i]);
  if (c >= 0x80) return checkUtf8(r, i);
  if (c == '\r') {
    ++i;
    return true;
  }
  // This takes in printable ASCII too, so a caller must deal with its own special bytes before it
  // comes here.
  return fail(r, i, "invalid character " + codePoint(c));
}

namespace {

// A short, printable picture of the reference at i for a failure text.
std::string_view shownReference(std::string_view s, std::size_t i) {
  std::size_t e = i + 1;
  // Shows at most 24 bytes, the '&' included. Stopping ahead of non-ASCII bytes keeps a character
  // from being split, and a ';' is taken along: `&#xZZ;x` shows as `&#xZZ;`.
  while (e < s.size() && e - i < 24) {
    const char c = s[e];
    if (c == ';') {
      ++e;
      break;
    }
    if (static_cast<Byte>(c) >= 0x80 || static_cast<Byte>(c) <= 0x20 || c == '<' || c == '&' || c == '"' ||
        c == '\'')
      break;
    ++e;
  }
  return s.substr(i, e - i);
}

}  // namespace

bool checkReference(XmlReaderState& r, std::size_t& i) {
  if (isLineFeedReference(r.input, i)) {
    i += kLineFeedReference.size();
    return true;
  }
  const XmlReference ref = readReference(r.input, i);
  if (ref.status == XmlRefStatus::Ok) {
    i += ref.length;
    return true;
  }
  // A reference that stops where the input does, before its ';', may only have been cut short.
  const std::size_t stop = i + ref.length;
  // With its ';' a reference is complete, and more input could not mend it. Without one, failHere
  // becomes failCutShort if the reference reaches the end of the input or a character cut there.
  const bool whole = ref.status == XmlRefStatus::Undefined || r.input[stop - 1] == ';';
  const auto failHere = !whole && endsAt(r, stop) ? failCutShort : fail;
  switch (ref.status) {
    case XmlRefStatus::Ok:
      break;
    case XmlRefStatus::BadCharRef:
      return failHere(r, i, "invalid character reference " + std::string(shownReference(r.input, i)));
    case XmlRefStatus::NoName:
      return failHere(r, i, "'&' not followed by an entity name");
    case XmlRefStatus::NoSemicolon:
      return failHere(r, i, "missing ';' after " + std::string(r.input.substr(i, ref.length)));
    case XmlRefStatus::Undefined:
      break;
  }
  return fail(r, i, "undefined entity " + std::string(r.input.substr(i, ref.length)));
}

// Character data from i up to the next '<' (or the end).
bool scanCharData(XmlReaderState& r, std::size_t& pos, bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  std::size_t i = pos;
  for (;;) {
    i = skipText(s, i, n);
    if (i >= n || s[i] == '<') break;
    const char c = s[i];
    if (c == '&') {
      rewrite = true;
      if (!checkReference(r, i)) return false;
    } else if (c == ']') {
      // Brackets are passed one at a time: in `a]]]>` the first ']' is stepped over and the match
      // is found at the second. `]]` at the end of the input counts as text.
      if (i + 2 < n && s[i + 1] == ']' && s[i + 2] == '>') return fail(r, i, "\"]]>\" outside a CDATA section");
      ++i;
    } else {
      if (c == '\r') rewrite = true;
      if (!checkOther(r, i)) return false;
    }
  }
  pos = i;
  return true;
}

// An attribute value from just after its opening quote; stops at the closing quote.
bool scanAttributeValue(XmlReaderState& r, std::size_t& pos, char quote, bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  std::size_t i = pos;
  // Most values are short and plain: a byte loop ends them before a block scan would start.
  while (i < n && (classOf(s[i]) & kAttributePlain)) ++i;
  // kAttributePlain leaves out both quotes, so in `"it's"` the byte loop stops at the apostrophe.
  // That is not the closing quote, so the scan below goes on from there.
  if (i < n && s[i] == quote) {
    pos = i;
    return true;
  }
  for (;;) {
    i = skipPlain(s, i, n, quote, '&', '<');
    // Failing at n, not at the start of the value, is what makes fail mark the input as cut short.
    if (i >= n) return fail(r, n, "unexpected end of file in an attribute value");
    const char c = s[i];
    if (c == quote) break;
    if (c == '&') {
      rewrite = true;
      if (!checkReference(r, i)) return false;
    } else if (c == '<') {
      return fail(r, i, "'<' in an attribute value");
    } else {
      if (c == '\r') rewrite = true;
      if (!checkOther(r, i)) return false;
    }
  }
  pos = i;
  return true;
}

// Checks the characters from pos up to `terminator` (e.g. "?>") and moves pos onto it.
// A CDATA section sets `rewrite` when it holds a carriage return.
bool scanUntil(XmlReaderState& r, std::size_t& pos, std::string_view terminator, std::string_view unterminated,
               bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  // The terminator must not be empty. Its first byte is the one special byte here, so it fills all
  // three stop arguments of skipPlain.
  const char stop = terminator[0];
  std::size_t i = pos;
  for (;;) {
    i = skipPlain(s, i, n, stop, stop, stop);
    if (i >= n) return fail(r, n, unterminated);
    if (s[i] == stop) {
      if (startsWith(r.input, i, terminator)) break;
      ++i;
      continue;
    }
    if (s[i] == '\r') rewrite = true;
    if (!checkOther(r, i)) return false;
  }
  pos = i;
  return true;
}

std::size_t scanNameSlow(const XmlReaderState& r, std::size_t i, std::size_t j) {
  const auto* base = reinterpret_cast<const Byte*>(r.input.data());
  const std::size_t n = r.input.size();
  while (j < n) {
    const Byte b = base[j];
    if (b < 0x80) {
      const Byte cls = kAsciiNameClass[b];
      if (cls == 0 || (j == i && cls != 1)) break;
      ++j;
      continue;
    }
    char32_t c = 0;
    const std::size_t len = readUtf8(base + j, base + n, c);
    // Invalid UTF-8 ends the name without a failure and is left to whatever check reads on from j.
    if (len == 0 || !(j == i ? isNameStartChar(c) : isNameChar(c))) break;
    j += len;
  }
  return j;
}

std::size_t scanNmtoken(const XmlReaderState& r, std::size_t i) {
  const std::string_view s = r.input;
  std::size_t j = i;
  while (j < s.size() && (classOf(s[j]) & kNameByte)) ++j;
  const auto* base = reinterpret_cast<const Byte*>(s.data());
  // Takes non-ASCII characters one by one, each with the run of ASCII name bytes behind it: for
  // `1é-2` the loop above takes `1`, this one `é-2`.
  while (j < s.size() && base[j] >= 0x80) {
    char32_t c = 0;
    const std::size_t len = readUtf8(base + j, base + s.size(), c);
    if (len == 0 || !isNameChar(c)) break;
    j += len;
    while (j < s.size() && (classOf(s[j]) & kNameByte)) ++j;
  }
  return j;
}

bool comment(XmlReaderState& r, std::size_t i) {  // input[i..] == "<!--"
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  std::size_t k = i + 4;
  for (;;) {
    k = skipPlain(s, k, n, '-', '-', '-');
    if (k >= n) return fail(r, n, "unterminated comment");
    if (s[k] == '-') {
      if (k + 1 < n && s[k + 1] == '-') {
        // Input that ends right after `--` may still have had its '>' to come, so it counts as
        // unterminated.
        if (k + 2 >= n) return fail(r, n, "unterminated comment");
        // `--` may only stand as part of `-->`, so `--->` fails as well: its third byte is '-'.
        if (s[k + 2] != '>') return fail(r, k, "\"--\" inside a comment");
        r.pos = k + 3;
        return true;
      }
      ++k;
      continue;
    }
    if (!checkOther(r, k)) return false;
  }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Folds only A to Z, by hand, so the result does not depend on the locale.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

// Version and encoding count only when written name="value" (either quote); other
// spellings of the declaration are not examined.
bool checkDeclaration(XmlReaderState& r, std::string_view content, std::size_t at) {
  static constexpr std::string_view kVersion = "version";
  static constexpr std::string_view kEncoding = "encoding";
  // k starts at 1 because a key needs white space before it, which keeps `xversion=` from
  // matching.
  for (std::size_t k = 1; k < content.size(); ++k) {
    if (!isSpace(content[k - 1])) continue;
    for (const std::string_view key : {kVersion, kEncoding}) {
      if (!startsWith(content, k, key)) continue;
      const std::size_t eq = k + key.size();
      if (eq + 1 >= content.size() || content[eq] != '=') continue;
      const char quote = content[eq + 1];
      if (quote != '"' && quote != '\'') continue;
      const std::size_t close = content.find(quote, eq + 2);
      if (close == std::string_view::npos) continue;
      // For ` version="1.0"` k is 1, eq 8 and close 13, so the value is the 13 - 8 - 2 = 3 bytes
      // from 10. `at` is the offset of content in the input, so at + eq + 2 is the value's first
      // byte.
      const std::string_view value = content.substr(eq + 2, close - eq - 2);
      if (key == kVersion && value != "1.0")
        return fail(r, at + eq + 2, "unsupported XML version " + quoted(value, EscapeMode::FileBytes));
      if (key == kEncoding && !equalsIgnoringCase(value, "utf-8"))
        return fail(r, at + eq + 2, "unsupported encoding " + quoted(value, EscapeMode::FileBytes));
    }
  }
  return true;
}

}  // namespace

bool processingInstruction(XmlReaderState& r, std::size_t i) {  // input[i..] == "<?"
  const std::string_view s = r.input;
  const std::size_t ts = i + 2;
  const std::size_t te = scanName(r, ts);
  if (te == ts) return failAt(r, ts, "invalid processing instruction target");
  const std::string_view target = s.substr(ts, te - ts);
  const bool declaration = target == "xml";
  if (!declaration && equalsIgnoringCase(target, "xml"))
    return fail(r, ts, "reserved processing instruction target " + std::string(target));
  if (startsWith(s, te, "?>")) {
    r.pos = te + 2;
    return true;
  }
  // Holds when the input ends right after the target or after its '?'. The white space check below
  // would take that lone '?' for a wrong byte.
  if (cutBefore(s, te, "?>")) return failCutShort(r, te, "expected whitespace after <?" + std::string(target));
  if (te >= s.size() || !isSpace(s[te])) return failAt(r, te, "expected whitespace after <?" + std::string(target));
  std::size_t k = te;
  bool unusedRewrite = false;
  if (!scanUntil(r, k, "?>", "unterminated processing instruction", unusedRewrite)) return false;
  // Set before checkDeclaration runs, so a refused version or encoding leaves r.pos already past
  // the instruction.
  r.pos = k + 2;
  return !declaration || checkDeclaration(r, s.substr(te, k - te), te);
}

namespace {

bool isPubidChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The apostrophe is in the list and '"' is not. A tab, unlike the other white space, is refused.
  return c == ' ' || c == '\r' || c == '\n' || std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
}

}  // namespace

// A quoted literal at i; on success moves i past the closing quote.
bool literal(XmlReaderState& r, std::size_t& i, bool pubid) {
  const std::string_view s = r.input;
  if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return failAt(r, i, "expected a quoted literal");
  const char quote = s[i];
  std::size_t k = i + 1;
  for (;;) {
    k = skipPlain(s.data(), k, s.size(), quote, quote, quote);
    if (k >= s.size()) return fail(r, k, "unterminated literal");
    if (s[k] == quote) break;
    if (!checkOther(r, k)) return false;
  }
  // A second pass once the closing quote is found, so an unterminated literal is reported ahead of
  // a character that is merely wrong for a public identifier.
  if (pubid) {
    for (std::size_t j = i + 1; j < k; ++j)
      if (!isPubidChar(s[j])) return failAt(r, j, "invalid character in a public identifier");
  }
  i = k + 1;
  return true;
}

bool requireSpace(XmlReaderState& r, std::size_t& i) {
  // At the end of the input failAt reports the end of file and not the missing white space.
  if (i >= r.input.size() || !isSpace(r.input[i])) return failAt(r, i, "expected whitespace");
  i = skipSpace(r.input, i);
  return true;
}

}  // namespace langexport::xmllex
