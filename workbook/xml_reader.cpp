/*
 * Reads an XML document piece by piece: each nextXml call advances r.pos to the next start tag,
 * end tag or text and leaves its details in the reader, until it returns End or Failed. startXml
 * has to come first, since it resets the whole reader. The scanning helpers move their position
 * only on success; on failure they go through fail, whose r.failed makes later nextXml calls
 * return Failed at once. r.open holds the names of the open elements, against which end tags are
 * matched. Names, values and texts are raw slices of the input, with a flag telling when one must
 * pass through resolveXmlText.
 */
#include "workbook/xml_reader.h"

#include <algorithm>
#include <cstdio>

#include "workbook/xml_chars.h"
#include "workbook/xml_scan.h"
#include "workbook/xml_text.h"

namespace langexport {
namespace {

using Byte = unsigned char;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Byte classes for the loops that run over names, white space and attribute values.
enum : unsigned char {
  kNameStartByte = 1,   // ASCII that may start a name
  kNameByte = 2,        // ASCII that may continue a name
  kSpaceByte = 4,       // XML white space
  kBlankByte = 8,       // white space that needs no rewriting (not a carriage return)
  kAttributePlain = 16  // stands for itself in an attribute value, whichever the quote
};
// Filled by a constexpr constructor, so the table is ready at compile time. Bytes from 0x80 up
// keep class 0: they end the table-driven loops and reach the code that checks UTF-8.
struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (int b = 0; b < 128; ++b) {
      const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
      if (letter || b == '_' || b == ':') of[b] |= kNameStartByte | kNameByte;
      if ((b >= '0' && b <= '9') || b == '-' || b == '.') of[b] |= kNameByte;
      if (b >= 0x20 && b != '<' && b != '&' && b != '"' && b != '\'') of[b] |= kAttributePlain;
    }
    for (const int b : {0x20, 0x09, 0x0A, 0x0D}) of[b] |= kSpaceByte;
    // The carriage return is left out here so that it stops the quick loops; the slower scanners
    // then see it and set their rewrite flag.
    for (const int b : {0x20, 0x09, 0x0A}) of[b] |= kBlankByte | kAttributePlain;
  }
};
constexpr ByteClasses kBytes;

unsigned char classOf(char c) { return kBytes.of[static_cast<unsigned char>(c)]; }

std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && (classOf(s[i]) & kSpaceByte)) ++i;
  return i;
}

// Needs i <= s.size(); beyond that the unsigned difference wraps and compare throws.
bool startsWith(std::string_view s, std::size_t i, std::string_view prefix) {
  return s.size() - i >= prefix.size() && s.compare(i, prefix.size(), prefix) == 0;
}

// Pads to at least four hex digits: 1 gives U+0001, 0x1F600 gives U+1F600. Even eight digits fit
// in the buffer.
std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Line numbers are only needed for a failure, so line feeds are counted then, not while reading.
bool fail(XmlReader& r, std::size_t at, std::string_view reason) {
  at = std::min(at, r.input.size());
  const auto lines = std::count(r.input.begin(), r.input.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  r.error = "XML syntax error on line " + std::to_string(lines + 1) + ": ";
  r.error += reason;
  r.failed = true;
  // The constant false lets a bool helper record the failure and leave in one statement.
  return false;
}

// A failure at a byte that broke some construct: when the byte is itself not allowed,
// that is the more useful reason.
bool failAt(XmlReader& r, std::size_t at, std::string_view reason) {
  const std::string_view s = r.input;
  // Tested first because readUtf8 needs at least one byte to read.
  if (at >= s.size()) return fail(r, at, "unexpected end of file");
  const auto* base = reinterpret_cast<const Byte*>(s.data());
  char32_t c = 0;
  if (readUtf8(base + at, base + s.size(), c) == 0) return fail(r, at, "invalid UTF-8");
  if (!isXmlChar(c)) return fail(r, at, "invalid character " + codePoint(c));
  return fail(r, at, reason);
}

// Checks the run of non-ASCII characters at i and moves past it.
bool checkUtf8(XmlReader& r, std::size_t& i) {
  const auto* base = reinterpret_cast<const Byte*>(r.input.data());
  const auto* end = base + r.input.size();
  const Byte* p = base + i;
  do {
    const Byte b0 = *p;
    // Three-byte sequences led by E1..EC or EE (most of CJK) need no range check beyond
    // their continuation bytes: they can be neither overlong, surrogates nor U+FFFE/FFFF.
    if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE) && end - p >= 3 &&
        (((p[1] & 0xC0) ^ 0x80) | ((p[2] & 0xC0) ^ 0x80)) == 0) {
      p += 3;
      // In a do-while loop this still evaluates the condition at the bottom, so p is tested
      // against the end before the next byte is read.
      continue;
    }
    char32_t c = 0;
    const std::size_t len = readUtf8(p, end, c);
    if (len == 0) return fail(r, static_cast<std::size_t>(p - base), "invalid UTF-8");
    // readUtf8 has already refused surrogates and values above U+10FFFF, which leaves these two as
    // the only non-ASCII code points XML 1.0 forbids.
    if (c >= 0xFFFE && c <= 0xFFFF) return fail(r, static_cast<std::size_t>(p - base), "invalid character " + codePoint(c));
    p += len;
  } while (p < end && *p >= 0x80);
  i = static_cast<std::size_t>(p - base);
  return true;
}

// The byte at i stopped a plain run and is not special where it stands: a carriage
// return passes, a non-ASCII character is checked, any other control byte fails.
bool checkOther(XmlReader& r, std::size_t& i) {
  const Byte c = static_cast<Byte>(r.input[i]);
  if (c >= 0x80) return checkUtf8(r, i);
  if (c == '\r') {
    ++i;
    return true;
  }
  return fail(r, i, "invalid character " + codePoint(c));
}

// A short, printable picture of the reference at i for a failure text.
std::string_view shownReference(std::string_view s, std::size_t i) {
  // Starts after the '&', which is shown whatever follows it. The picture ends with the ';' if one
  // comes soon enough and is at most 24 bytes long.
  std::size_t e = i + 1;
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

// Moves i past the reference only when it is good; otherwise i still points at the '&', which is
// the position reported. Nothing is expanded here, the text is only checked.
bool checkReference(XmlReader& r, std::size_t& i) {
  const XmlReference ref = readReference(r.input, i);
  switch (ref.status) {
    case XmlRefStatus::Ok:
      i += ref.length;
      return true;
    case XmlRefStatus::BadCharRef:
      return fail(r, i, "invalid character reference " + std::string(shownReference(r.input, i)));
    case XmlRefStatus::NoName:
      return fail(r, i, "'&' not followed by an entity name");
    case XmlRefStatus::NoSemicolon:
      return fail(r, i, "missing ';' after " + std::string(r.input.substr(i, ref.length)));
    case XmlRefStatus::Undefined:
      break;
  }
  return fail(r, i, "undefined entity " + std::string(r.input.substr(i, ref.length)));
}

// Character data from i up to the next '<' (or the end).
bool scanCharData(XmlReader& r, std::size_t& pos, bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  std::size_t i = pos;
  for (;;) {
    i = skipPlain(s, i, n, '<', '&', ']');
    if (i >= n || s[i] == '<') break;
    const char c = s[i];
    if (c == '&') {
      rewrite = true;
      if (!checkReference(r, i)) return false;
    } else if (c == ']') {
      // Brackets are passed one at a time, so in "]]]>" the first fails this test and the second
      // is caught. A "]]" at the very end of the input does not match, because the third byte must
      // exist.
      if (i + 2 < n && s[i + 1] == ']' && s[i + 2] == '>') return fail(r, i, "\"]]>\" outside a CDATA section");
      ++i;
    } else {
      // A carriage return is legal but has to be rewritten, so it marks the text before checkOther
      // steps over it.
      if (c == '\r') rewrite = true;
      if (!checkOther(r, i)) return false;
    }
  }
  pos = i;
  return true;
}

// An attribute value from just after its opening quote; stops at the closing quote.
bool scanAttributeValue(XmlReader& r, std::size_t& pos, char quote, bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  std::size_t i = pos;
  // Most values are short and plain: a byte loop ends them before a block scan would start.
  while (i < n && (classOf(s[i]) & kAttributePlain)) ++i;
  // The quick loop stops at either kind of quote. If it met the other kind, a reference or a
  // non-ASCII byte, the loop below carries on from that same place.
  if (i < n && s[i] == quote) {
    pos = i;
    return true;
  }
  for (;;) {
    // Only the quote that opened the value is a stop, so a="it's" runs on through the apostrophe.
    i = skipPlain(s, i, n, quote, '&', '<');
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
bool scanUntil(XmlReader& r, std::size_t& pos, std::string_view terminator, std::string_view unterminated,
               bool& rewrite) {
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  const char stop = terminator[0];
  std::size_t i = pos;
  for (;;) {
    // skipPlain takes three stop bytes; a single one is passed three times.
    i = skipPlain(s, i, n, stop, stop, stop);
    if (i >= n) return fail(r, n, unterminated);
    if (s[i] == stop) {
      // Only the terminator's first byte stops the scan, and a mismatch advances by one. For
      // "]]]>" the first bracket is not the terminator, the second is, and the section keeps one
      // ']' as content.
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

// Continues a name at j (j == i: at its first character) where a non-ASCII byte stands.
std::size_t scanNameSlow(const XmlReader& r, std::size_t i, std::size_t j) {
  const auto* base = reinterpret_cast<const Byte*>(r.input.data());
  const std::size_t n = r.input.size();
  while (j < n) {
    const Byte b = base[j];
    if (b < 0x80) {
      const Byte cls = kAsciiNameClass[b];
      // Class 2 (digits, '-', '.') is enough further on, but the first character needs class 1.
      if (cls == 0 || (j == i && cls != 1)) break;
      ++j;
      continue;
    }
    char32_t c = 0;
    const std::size_t len = readUtf8(base + j, base + n, c);
    // Invalid UTF-8 merely ends the name. The caller then finds an unexpected byte there, and
    // failAt reports the encoding as the reason.
    if (len == 0 || !(j == i ? isNameStartChar(c) : isNameChar(c))) break;
    j += len;
  }
  return j;
}

// End of the name that starts at i; i itself when no name starts there.
std::size_t scanName(const XmlReader& r, std::size_t i) {
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  if (i >= n) return i;
  if (classOf(s[i]) & kNameStartByte) {
    std::size_t j = i + 1;
    while (j < n && (classOf(s[j]) & kNameByte)) ++j;
    // An ASCII byte outside the name class ends the name for good; only a non-ASCII byte may still
    // belong to it and needs decoding.
    if (j >= n || static_cast<Byte>(s[j]) < 0x80) return j;
    return scanNameSlow(r, i, j);
  }
  return static_cast<Byte>(s[i]) >= 0x80 ? scanNameSlow(r, i, i) : i;
}

bool comment(XmlReader& r, std::size_t i) {  // input[i..] == "<!--"
  const char* s = r.input.data();
  const std::size_t n = r.input.size();
  // Starts behind the opening dashes, so they cannot count towards the closing ones: "<!-->" does
  // not close itself.
  std::size_t k = i + 4;
  for (;;) {
    k = skipPlain(s, k, n, '-', '-', '-');
    if (k >= n) return fail(r, n, "unterminated comment");
    if (s[k] == '-') {
      if (k + 1 < n && s[k + 1] == '-') {
        if (k + 2 >= n) return fail(r, n, "unterminated comment");
        // XML allows "--" only as part of "-->", so a comment ending in "--->" fails at its first
        // dash.
        if (s[k + 2] != '>') return fail(r, k, "\"--\" inside a comment");
        // The end goes straight into r.pos, not into a parameter; internalSubset reads it back
        // from there.
        r.pos = k + 3;
        return true;
      }
      ++k;
      continue;
    }
    if (!checkOther(r, k)) return false;
  }
}

// Folds ASCII letters only; other bytes have to be equal. "UTF-8" matches "utf-8", "utf8" does
// not.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Version and encoding count only when written name="value" (either quote); other
// spellings of the declaration are not examined.
bool checkDeclaration(XmlReader& r, std::string_view content, std::size_t at) {
  static constexpr std::string_view kVersion = "version";
  static constexpr std::string_view kEncoding = "encoding";
  // `content` begins with the white space after the target, so a key can stand at 1 at the
  // earliest. `at` is the offset of `content` in the input and turns local positions into
  // positions for fail.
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
      // For ` version="1.1"` k is 1, eq 8 and close 13, so the value is the 3 characters from 10.
      const std::string_view value = content.substr(eq + 2, close - eq - 2);
      if (key == kVersion && value != "1.0")
        return fail(r, at + eq + 2, "unsupported XML version \"" + std::string(value) + "\"");
      if (key == kEncoding && !equalsIgnoringCase(value, "utf-8"))
        return fail(r, at + eq + 2, "unsupported encoding \"" + std::string(value) + "\"");
    }
  }
  return true;
}

bool processingInstruction(XmlReader& r, std::size_t i) {  // input[i..] == "<?"
  const std::string_view s = r.input;
  const std::size_t ts = i + 2;
  const std::size_t te = scanName(r, ts);
  if (te == ts) return failAt(r, ts, "invalid processing instruction target");
  const std::string_view target = s.substr(ts, te - ts);
  const bool declaration = target == "xml";
  // Only the exact spelling "xml" is the declaration; "XML" or "Xml" is refused, as XML reserves
  // these targets.
  if (!declaration && equalsIgnoringCase(target, "xml"))
    return fail(r, ts, "reserved processing instruction target " + std::string(target));
  if (startsWith(s, te, "?>")) {
    r.pos = te + 2;
    return true;
  }
  if (te >= s.size() || !isSpace(s[te])) return failAt(r, te, "expected whitespace after <?" + std::string(target));
  std::size_t k = te;
  // The content is not handed out, so whether it would need rewriting does not matter.
  bool unusedRewrite = false;
  if (!scanUntil(r, k, "?>", "unterminated processing instruction", unusedRewrite)) return false;
  r.pos = k + 2;
  // r.pos has already moved on, which does no harm when the declaration is refused: a failed
  // reader is not read further.
  return !declaration || checkDeclaration(r, s.substr(te, k - te), te);
}

// Narrower than the white space test: a tab is not allowed in a public identifier.
bool isPubidChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c == ' ' || c == '\r' || c == '\n' || std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
}

// A quoted literal at i; on success moves i past the closing quote.
bool literal(XmlReader& r, std::size_t& i, bool pubid) {
  const std::string_view s = r.input;
  if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return failAt(r, i, "expected a quoted literal");
  const char quote = s[i];
  std::size_t k = i + 1;
  for (;;) {
    // Only the opening quote ends the literal; the other kind is ordinary content.
    k = skipPlain(s.data(), k, s.size(), quote, quote, quote);
    if (k >= s.size()) return fail(r, k, "unterminated literal");
    if (s[k] == quote) break;
    if (!checkOther(r, k)) return false;
  }
  // A second pass, once the closing quote is known, so that a missing quote or a forbidden
  // character is reported ahead of this rule.
  if (pubid) {
    for (std::size_t j = i + 1; j < k; ++j)
      if (!isPubidChar(s[j])) return failAt(r, j, "invalid character in a public identifier");
  }
  i = k + 1;
  return true;
}

bool requireSpace(XmlReader& r, std::size_t& i) {
  if (i >= r.input.size() || !isSpace(r.input[i])) return failAt(r, i, "expected whitespace");
  i = skipSpace(r.input, i);
  return true;
}

// The internal subset is passed over, not interpreted: its comments and processing
// instructions are checked in full, markup declarations only for quoting and characters.
bool internalSubset(XmlReader& r, std::size_t& i) {
  const std::string_view s = r.input;
  std::size_t k = i;
  for (;;) {
    k = skipSpace(s, k);
    if (k >= s.size()) return fail(r, k, "unterminated document type declaration");
    const char c = s[k];
    if (c == ']') {
      i = k + 1;
      return true;
    }
    if (c == '%') {
      const std::size_t e = scanName(r, k + 1);
      // The name must be non-empty and followed directly by ';'. With e at the offending byte or
      // at the end, failAt can give the more exact reason.
      if (e == k + 1 || e >= s.size() || s[e] != ';') return failAt(r, e, "malformed parameter entity reference");
      k = e + 1;
    } else if (startsWith(s, k, "<!--")) {
      if (!comment(r, k)) return false;
      // comment and processingInstruction leave their end in r.pos, so it has to be copied back.
      // doctype sets r.pos again once the whole declaration has been read.
      k = r.pos;
    } else if (startsWith(s, k, "<?")) {
      if (!processingInstruction(r, k)) return false;
      k = r.pos;
    } else if (startsWith(s, k, "<!ELEMENT") || startsWith(s, k, "<!ATTLIST") || startsWith(s, k, "<!ENTITY") ||
               startsWith(s, k, "<!NOTATION")) {
      k += 2;
      for (;;) {
        k = skipPlain(s.data(), k, s.size(), '"', '\'', '>');
        if (k >= s.size()) return fail(r, k, "unterminated markup declaration");
        if (s[k] == '>') break;
        if (s[k] == '"' || s[k] == '\'') {
          // A literal is passed over as a unit, so a '>' inside quotes does not end the
          // declaration: <!ENTITY x ">"> ends at the last '>'.
          if (!literal(r, k, false)) return false;
        } else if (!checkOther(r, k)) {
          return false;
        }
      }
      ++k;
    } else {
      return failAt(r, k, "malformed document type declaration");
    }
  }
}

bool doctype(XmlReader& r, std::size_t i) {  // input[i..] == "<!DOCTYPE"
  const std::string_view s = r.input;
  std::size_t k = i + 9;
  if (!requireSpace(r, k)) return false;
  const std::size_t e = scanName(r, k);
  if (e == k) return failAt(r, k, "invalid document type name");
  k = skipSpace(s, e);
  if (k > e && (startsWith(s, k, "SYSTEM") || startsWith(s, k, "PUBLIC"))) {
    const bool isPublic = s[k] == 'P';
    // Both keywords are six letters long.
    k += 6;
    if (!requireSpace(r, k)) return false;
    if (isPublic) {
      // PUBLIC takes two literals with white space between them; this reads the first, and the
      // second is read by the same call that serves SYSTEM.
      if (!literal(r, k, true) || !requireSpace(r, k)) return false;
    }
    if (!literal(r, k, false)) return false;
    k = skipSpace(s, k);
  }
  if (k < s.size() && s[k] == '[') {
    ++k;
    if (!internalSubset(r, k)) return false;
    k = skipSpace(s, k);
  }
  if (k >= s.size() || s[k] != '>') return failAt(r, k, "malformed document type declaration");
  r.pos = k + 1;
  // Set only after a complete declaration; nextXml then refuses another one.
  r.doctypeSeen = true;
  return true;
}

XmlEvent startTag(XmlReader& r, std::size_t i) {  // input[i] == '<'
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  const std::size_t ns = i + 1;
  const std::size_t ne = scanName(r, ns);
  if (ne == ns) {
    failAt(r, ns, "invalid element name");
    return XmlEvent::Failed;
  }
  r.name = s.substr(ns, ne - ns);
  // The attributes belong to the latest start tag only, so a caller must use them before it asks
  // for the next one.
  r.attributes.clear();
  std::size_t j = ne;
  bool selfClosing = false;
  for (;;) {
    // j is where the previous name or value ended, k the next byte that is not white space. Both
    // stay apart because k == j later shows that no space was there.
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
    // Attributes need white space before them: in <a b="1"c="2"> the c follows the quote directly,
    // k equals j, and the tag fails. '>' and "/>" were handled above and need no space.
    if (ae == k || k == j) {
      failAt(r, k, "unexpected character in <" + std::string(r.name) + ">");
      return XmlEvent::Failed;
    }
    const std::string_view attributeName = s.substr(k, ae - k);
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
    std::size_t v = m + 1;
    bool rewrite = false;
    if (!scanAttributeValue(r, v, s[m], rewrite)) return XmlEvent::Failed;
    // The value lies between the quotes, without them: with the opening quote at 10 and the
    // closing one at 14, it is the 3 bytes from 11. The last field is false when it holds a
    // reference or a carriage return.
    r.attributes.push_back(XmlAttribute{attributeName, s.substr(m + 1, v - m - 1), !rewrite});
    j = v + 1;
  }
  r.pos = j;
  // A self-closing element is pushed too; the following nextXml call pops it and returns its
  // EndTag, so callers see a pair for every element. depth counts the element itself, making the
  // root 1.
  r.open.push_back(r.name);
  r.depth = r.open.size();
  r.rootSeen = true;
  r.closePending = selfClosing;
  return XmlEvent::StartTag;
}

// The end tag of the innermost open element, as nearly every end tag is: its name is
// compared in place. Returns the position after '>' or 0 when the tag is anything else.
std::size_t matchingEndTag(const XmlReader& r, std::size_t i) {
  // 0 cannot be mistaken for a match, since a real end lies at least three bytes after i.
  if (r.open.empty()) return 0;
  const std::string_view s = r.input;
  const std::string_view top = r.open.back();
  const std::size_t ne = i + 2 + top.size();
  if (ne >= s.size() || s.compare(i + 2, top.size(), top) != 0) return 0;
  if (s[ne] == '>') return ne + 1;
  // With "a" open, "</ab>" passes the comparison but has 'b' here, so it is no match.
  if (!(classOf(s[ne]) & kSpaceByte)) return 0;
  const std::size_t k = skipSpace(s, ne);
  return k < s.size() && s[k] == '>' ? k + 1 : 0;
}

XmlEvent endTag(XmlReader& r, std::size_t i) {  // input[i..] == "</"
  const std::string_view s = r.input;
  if (const std::size_t after = matchingEndTag(r, i); after != 0) {
    r.name = r.open.back();
    // Taken before the pop, so an end tag reports the same depth as its start tag.
    r.depth = r.open.size();
    r.open.pop_back();
    r.rootDone = r.open.empty();
    r.pos = after;
    return XmlEvent::EndTag;
  }
  // From here on the order of the checks decides which reason is given: no name, no '>', nothing
  // open, then the wrong element. The first two are reported where the tag breaks, the others at
  // its '<'.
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

void startXml(XmlReader& r, std::string_view input) {
  // Everything from an earlier document goes, wantText included, so a caller has to set that after
  // this call.
  r = XmlReader{};
  r.input = input;
  // A UTF-8 byte order mark is stepped over, since it is not part of the document's text.
  if (startsWith(input, 0, "\xEF\xBB\xBF")) r.pos = 3;
}

// Lets calling code end the reading for a reason of its own, with the same line number and the
// same lasting failure as a syntax error.
XmlEvent failXml(XmlReader& r, std::size_t at, std::string_view reason) {
  fail(r, at, reason);
  return XmlEvent::Failed;
}

XmlEvent nextXml(XmlReader& r) {
  if (r.failed) return XmlEvent::Failed;
  // The second half of a self-closing tag: r.pos is already behind it, so nothing is read.
  if (r.closePending) {
    r.closePending = false;
    r.name = r.open.back();
    r.depth = r.open.size();
    r.open.pop_back();
    r.rootDone = r.open.empty();
    return XmlEvent::EndTag;
  }
  // Once the root is closed the call ends here and whatever follows it is not read.
  if (r.rootDone) return XmlEvent::End;
  const std::string_view s = r.input;
  const std::size_t n = s.size();
  for (;;) {
    const std::size_t i = r.pos;
    if (i >= n) {
      if (!r.rootSeen) {
        // Input that ends before any element gets this bare text instead of a message with a line
        // number.
        r.error = "EOF";
        r.failed = true;
      } else {
        // open cannot be empty here: the root has started, and a closed root would have returned
        // End above.
        fail(r, n, "unexpected end of file, expected </" + std::string(r.open.back()) + ">");
      }
      return XmlEvent::Failed;
    }
    if (s[i] != '<') {
      // Mostly the line break and indent between two tags.
      std::size_t stop = i;
      while (stop < n && (classOf(s[stop]) & kBlankByte)) ++stop;
      bool rewrite = false;
      // A blank run that ends at '<' is complete and plain. Otherwise the scan goes on from where
      // the run stopped, while the text still starts at i and keeps its leading white space.
      if ((stop >= n || s[stop] != '<') && !scanCharData(r, stop, rewrite)) return XmlEvent::Failed;
      r.pos = stop;
      // Unwanted text has been checked all the same, so wantText changes what is returned and not
      // which documents fail.
      if (r.wantText && !r.open.empty()) {
        // One element's text can arrive in several events: comments, processing instructions,
        // child elements and CDATA sections split it.
        r.text = s.substr(i, stop - i);
        r.textPlain = !rewrite;
        r.textCData = false;
        return XmlEvent::Text;
      }
      continue;
    }
    // With '<' as the last byte this goes to startTag, which finds no name and fails with the end
    // of file.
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
        // The slice leaves out the nine bytes of the opening mark and the closing "]]>".
        r.text = s.substr(i + 9, k - i - 9);
        r.textPlain = !rewrite;
        r.textCData = true;
        return XmlEvent::Text;
      }
      continue;
    }
    // A document type is accepted once and only before the root; elsewhere it falls through to the
    // failure below.
    if (startsWith(s, i, "<!DOCTYPE") && !r.rootSeen && !r.doctypeSeen) {
      if (!doctype(r, i)) return XmlEvent::Failed;
      continue;
    }
    failAt(r, i + 2, "unexpected markup after <!");
    return XmlEvent::Failed;
  }
}

// For texts and attribute values whose plain flag is false. `out` is replaced, not extended, so
// one string can serve many calls. The flag is inverted because in a CDATA section '&' is an
// ordinary character.
void resolveXmlText(std::string& out, std::string_view raw, bool cdata) {
  out.clear();
  appendXmlText(out, raw, !cdata);
}

}  // namespace langexport
