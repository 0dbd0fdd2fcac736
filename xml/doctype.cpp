/*
 * Walks a document type declaration by recursive descent, straight over the reader's input, and
 * keeps nothing it declares. A cursor `k` passes by reference between the functions: one that
 * accepts its construct leaves k just past it, one that refuses has recorded the failure in the
 * reader, and its callers hand the false straight up. readDoctype enters, and internalSubset picks
 * a function for each declaration between '[' and ']'. Before a missing keyword is called wrong,
 * the code asks whether the input merely ended inside it, so that the failure can be marked as cut
 * short.
 */
#include "xml/doctype.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "xml/lex.h"
#include "simd/scan.h"
#include "xml/text.h"

namespace langexport {
namespace {

using namespace xmllex;

// A keyword at k that is not the start of a longer name.
bool keywordAt(std::string_view s, std::size_t k, std::string_view word) {
  // k may be at most s.size(), since startsWith subtracts it from the size. The test of the
  // following byte keeps IDREF from matching at `IDREFS`, where the S has kNameByte.
  if (!startsWith(s, k, word)) return false;
  const std::size_t e = k + word.size();
  return e >= s.size() || !(classOf(s[e]) & kNameByte);
}

// Whether the input ends in the middle of one of `words` at k.
bool cutInWord(std::string_view s, std::size_t k, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    // At the very end of the input the rest is empty and begins each word, so this also holds when
    // nothing of the word was written.
    if (cutBefore(s, k, word)) return true;
  }
  return false;
}

bool name(XmlReaderState& r, std::size_t& k, std::string_view what) {
  const std::size_t e = scanName(r, k);
  if (e == k) return failAt(r, k, "expected " + std::string(what));
  k = e;
  return true;
}

bool expect(XmlReaderState& r, std::size_t& k, char c, std::string_view what) {
  if (k >= r.input.size() || r.input[k] != c) return failAt(r, k, "expected " + std::string(what));
  ++k;
  return true;
}

// Optional white space, then the '>' that closes a markup declaration.
bool closeDeclaration(XmlReaderState& r, std::size_t& k) {
  k = skipSpace(r.input, k);
  return expect(r, k, '>', "'>' closing a markup declaration");
}

// SYSTEM literal, or PUBLIC literal literal (the system literal optional for a notation).
bool externalId(XmlReaderState& r, std::size_t& k, bool notation) {
  const std::string_view s = r.input;
  if (keywordAt(s, k, "SYSTEM")) {
    k += 6;
    return requireSpace(r, k) && literal(r, k, false);
  }
  if (cutInWord(s, k, {"SYSTEM", "PUBLIC"})) return failCutShort(r, k, "expected SYSTEM or PUBLIC");
  if (!keywordAt(s, k, "PUBLIC")) return failAt(r, k, "expected SYSTEM or PUBLIC");
  k += 6;
  if (!requireSpace(r, k) || !literal(r, k, true)) return false;
  const std::size_t afterPublic = k;
  const std::size_t next = skipSpace(s, k);
  // A notation may end after its public literal, and k then stays right behind it for
  // closeDeclaration. If a quote follows, a system literal is due, and going on from afterPublic
  // makes requireSpace refuse `"a""b"`.
  if (notation && (next >= s.size() || (s[next] != '"' && s[next] != '\''))) return true;
  k = afterPublic;
  return requireSpace(r, k) && literal(r, k, false);
}

// '(' ... ')' of names or name tokens joined by '|', as in an enumeration.
bool alternatives(XmlReaderState& r, std::size_t& k, bool tokens) {
  const std::string_view s = r.input;
  if (!expect(r, k, '(', "'('")) return false;
  for (;;) {
    k = skipSpace(s, k);
    // Name tokens may begin with a digit, so `(1|2)` passes as an enumeration but not as a list of
    // notation names. An empty list fails here, because ')' starts neither.
    const std::size_t e = tokens ? scanNmtoken(r, k) : scanName(r, k);
    if (e == k) return failAt(r, k, tokens ? "expected a name token" : "expected a name");
    k = skipSpace(s, e);
    if (k < s.size() && s[k] == ')') {
      ++k;
      return true;
    }
    if (!expect(r, k, '|', "'|' or ')'")) return false;
  }
}

// Passes one optional mark, hence true in either case. The mark must touch what it follows: in `a
// ?` k stays on the space, and children then refuses the '?'.
bool quantifier(std::string_view s, std::size_t& k) {
  if (k < s.size() && (s[k] == '?' || s[k] == '*' || s[k] == '+')) ++k;
  return true;
}

// Element content: nested groups of names joined by ',' or '|' (one kind per group).
// An explicit stack keeps any depth of parentheses off the call stack.
bool children(XmlReaderState& r, std::size_t& k) {
  // k must stand on '(' at entry, so that a group is open before the stack is read. For
  // `(a,(b|c)*)?` the stack goes [0], [','], [',', 0], [',', '|'], [','], [], and the '?' after
  // the last ')' ends the model.
  const std::string_view s = r.input;
  std::vector<char> groups;  // separator of each open group, 0 while not yet seen
  for (;;) {
    // A content particle: a name or an opening parenthesis.
    k = skipSpace(s, k);
    if (k < s.size() && s[k] == '(') {
      groups.push_back(0);
      ++k;
      continue;
    }
    if (!name(r, k, "a name or '(' in a content model")) return false;
    quantifier(s, k);
    // Then separators and closing parentheses.
    for (;;) {
      k = skipSpace(s, k);
      if (k >= s.size()) return fail(r, k, "unterminated content model");
      const char c = s[k];
      if (c == ')') {
        groups.pop_back();
        ++k;
        quantifier(s, k);
        // Returning as soon as the outermost group closes keeps `groups` non-empty for the back()
        // and pop_back() calls of this loop.
        if (groups.empty()) return true;
        continue;
      }
      if (c != ',' && c != '|') return failAt(r, k, "expected ',', '|' or ')' in a content model");
      // The first separator fixes the group's kind: in `(a,b|c)` the ',' is stored and the '|'
      // fails against it. An inner group has its own entry and may differ.
      if (groups.back() != 0 && groups.back() != c) return fail(r, k, "',' and '|' mixed in one group");
      groups.back() = c;
      ++k;
      break;
    }
  }
}

bool elementDeclaration(XmlReaderState& r, std::size_t& k) {
  const std::string_view s = r.input;
  k += 9;  // <!ELEMENT
  if (!requireSpace(r, k) || !name(r, k, "an element name") || !requireSpace(r, k)) return false;
  if (keywordAt(s, k, "EMPTY")) {
    k += 5;
  } else if (keywordAt(s, k, "ANY")) {
    k += 3;
  } else {
    if (cutInWord(s, k, {"EMPTY", "ANY"})) return failCutShort(r, k, "expected EMPTY, ANY or '('");
    if (!expect(r, k, '(', "EMPTY, ANY or '('")) return false;
    const std::size_t open = k;
    k = skipSpace(s, k);
    if (cutBefore(s, k, "#PCDATA")) return failCutShort(r, k, "expected a name or '(' in a content model");
    if (startsWith(s, k, "#PCDATA")) {
      k += 7;
      bool names = false;
      for (;;) {
        k = skipSpace(s, k);
        if (k < s.size() && s[k] == ')') break;
        if (!expect(r, k, '|', "'|' or ')' in mixed content")) return false;
        k = skipSpace(s, k);
        if (!name(r, k, "a name in mixed content")) return false;
        names = true;
      }
      ++k;
      if (k < s.size() && s[k] == '*') {
        ++k;
      } else if (names) {
        // `(#PCDATA)` may go without the star, but `(#PCDATA|a)` needs `)*` with no space between
        // the two.
        return failAt(r, k, "expected ')*' closing mixed content");
      }
    } else {
      // Steps back onto the '(' already taken, because children opens its outermost group from
      // that byte.
      k = open - 1;
      if (!children(r, k)) return false;
    }
  }
  return closeDeclaration(r, k);
}

bool attributeListDeclaration(XmlReaderState& r, std::size_t& k) {
  const std::string_view s = r.input;
  k += 9;  // <!ATTLIST
  if (!requireSpace(r, k) || !name(r, k, "an element name")) return false;
  for (;;) {
    // Remembered to see whether white space was skipped: '>' may follow directly, but an attribute
    // may not touch the default value before it, as b does in `"x"b`.
    const std::size_t before = k;
    k = skipSpace(s, k);
    if (k < s.size() && s[k] == '>') {
      ++k;
      return true;
    }
    if (k == before) return failAt(r, k, "expected whitespace or '>' in an attribute list");
    if (!name(r, k, "an attribute name") || !requireSpace(r, k)) return false;
    // The type.
    static constexpr std::string_view kTypes[] = {"CDATA",  "IDREFS",  "IDREF",    "ID",
                                                  "ENTITY", "ENTITIES", "NMTOKENS", "NMTOKEN"};
    bool typed = false;
    for (const std::string_view type : kTypes) {
      if (keywordAt(s, k, type)) {
        k += type.size();
        typed = true;
        break;
      }
    }
    if (!typed) {
      const bool cutType = std::any_of(std::begin(kTypes), std::end(kTypes),
                                       [&](std::string_view type) { return cutBefore(s, k, type); });
      // Tested before alternatives, which would report a half-written `NMTO` as a missing '(' and
      // not as cut short.
      if (cutType || cutBefore(s, k, "NOTATION")) return failCutShort(r, k, "expected '('");
      if (keywordAt(s, k, "NOTATION")) {
        k += 8;
        if (!requireSpace(r, k) || !alternatives(r, k, false)) return false;
      } else if (!alternatives(r, k, true)) {
        return false;
      }
    }
    // The default.
    if (!requireSpace(r, k)) return false;
    if (keywordAt(s, k, "#REQUIRED")) {
      k += 9;
    } else if (keywordAt(s, k, "#IMPLIED")) {
      k += 8;
    } else {
      // After #FIXED the value is still to come, so this branch runs on to the quoted value below;
      // the two keywords above stand alone.
      if (keywordAt(s, k, "#FIXED")) {
        k += 6;
        if (!requireSpace(r, k)) return false;
      } else if (cutInWord(s, k, {"#REQUIRED", "#IMPLIED", "#FIXED"})) {
        return failCutShort(r, k, "expected a default value");
      }
      if (k >= s.size() || (s[k] != '"' && s[k] != '\'')) return failAt(r, k, "expected a default value");
      // scanAttributeValue starts behind the opening quote and stops on the closing one, hence the
      // + 1 at both ends. Unlike entityValue, it refuses a reference to an undefined entity.
      std::size_t v = k + 1;
      bool rewrite = false;
      if (!scanAttributeValue(r, v, s[k], rewrite)) return false;
      k = v + 1;
    }
  }
}

// A reference inside an entity value: character references must stand for allowed
// characters; entity references are only read later, so any well-formed one will do.
bool checkReferenceSyntax(XmlReaderState& r, std::size_t& i) {
  // An unknown entity is let through by the length of its reference. The other cases go to
  // checkReference, which reads the reference again and either moves i or words the failure.
  const XmlReference ref = readReference(r.input, i);
  if (ref.status == XmlRefStatus::Undefined) {
    i += ref.length;
    return true;
  }
  return checkReference(r, i);
}

// An entity's literal value: references must be well formed, and parameter entity
// references may not stand inside declarations of the internal subset.
bool entityValue(XmlReaderState& r, std::size_t& k) {
  const std::string_view s = r.input;
  const char quote = s[k];
  std::size_t i = k + 1;
  for (;;) {
    i = skipPlain(s.data(), i, s.size(), quote, '&', '%');
    if (i >= s.size()) return fail(r, i, "unterminated entity value");
    const char c = s[i];
    if (c == quote) break;
    // A '%' fails wherever it stands in the value, so `"100%"` is refused as well.
    if (c == '%') return fail(r, i, "parameter entity reference inside a declaration");
    if (c == '&') {
      if (!checkReferenceSyntax(r, i)) return false;
    } else if (!checkOther(r, i)) {
      return false;
    }
  }
  k = i + 1;
  return true;
}

bool entityDeclaration(XmlReaderState& r, std::size_t& k) {
  const std::string_view s = r.input;
  k += 8;  // <!ENTITY
  if (!requireSpace(r, k)) return false;
  bool parameter = false;
  if (k < s.size() && s[k] == '%') {
    parameter = true;
    ++k;
    if (!requireSpace(r, k)) return false;
  }
  if (!name(r, k, "an entity name") || !requireSpace(r, k)) return false;
  if (k < s.size() && (s[k] == '"' || s[k] == '\'')) {
    if (!entityValue(r, k)) return false;
  } else {
    if (!externalId(r, k, false)) return false;
    const std::size_t next = skipSpace(s, k);
    // NDATA needs white space before it (next > k) and belongs to general entities only. For a
    // parameter entity k stays behind the literal, and closeDeclaration fails on the N.
    if (!parameter && next > k && keywordAt(s, next, "NDATA")) {
      k = next + 5;
      if (!requireSpace(r, k) || !name(r, k, "a notation name")) return false;
    } else if (!parameter && next > k && cutBefore(s, next, "NDATA")) {
      return failCutShort(r, next, "expected '>' closing a markup declaration");
    }
  }
  return closeDeclaration(r, k);
}

bool notationDeclaration(XmlReaderState& r, std::size_t& k) {
  k += 10;  // <!NOTATION
  if (!requireSpace(r, k) || !name(r, k, "a notation name") || !requireSpace(r, k)) return false;
  return externalId(r, k, true) && closeDeclaration(r, k);
}

bool internalSubset(XmlReaderState& r, std::size_t& k) {
  const std::string_view s = r.input;
  for (;;) {
    k = skipSpace(s, k);
    if (k >= s.size()) return fail(r, k, "unterminated document type declaration");
    bool ok = true;
    if (s[k] == ']') {
      ++k;
      return true;
    }
    if (s[k] == '%') {
      const std::size_t e = scanName(r, k + 1);
      // The reference is passed over, not expanded: for `%p;` scanName ends on the ';' and k lands
      // behind it. e == k + 1 means that no name followed the '%'.
      if (e == k + 1 || e >= s.size() || s[e] != ';') return failAt(r, e, "malformed parameter entity reference");
      k = e + 1;
    } else if (startsWith(s, k, "<!--")) {
      ok = comment(r, k);
      // comment and processingInstruction take their start by value and leave their end in r.pos,
      // so k has to be fetched from there. After a failure its value no longer matters, as !ok
      // returns below.
      k = r.pos;
    } else if (startsWith(s, k, "<?")) {
      ok = processingInstruction(r, k);
      k = r.pos;
    } else if (startsWith(s, k, "<!ELEMENT")) {
      ok = elementDeclaration(r, k);
    } else if (startsWith(s, k, "<!ATTLIST")) {
      ok = attributeListDeclaration(r, k);
    } else if (startsWith(s, k, "<!ENTITY")) {
      ok = entityDeclaration(r, k);
    } else if (startsWith(s, k, "<!NOTATION")) {
      ok = notationDeclaration(r, k);
    } else if (cutInWord(s, k, {"<!--", "<?", "<!ELEMENT", "<!ATTLIST", "<!ENTITY", "<!NOTATION"})) {
      return failCutShort(r, k, "malformed document type declaration");
    } else {
      return failAt(r, k, "malformed document type declaration");
    }
    if (!ok) return false;
  }
}

}  // namespace

bool readDoctype(XmlReaderState& r, std::size_t i) {
  const std::string_view s = r.input;
  std::size_t k = i + 9;  // <!DOCTYPE
  if (!requireSpace(r, k) || !name(r, k, "the document type name")) return false;
  const std::size_t afterName = k;
  k = skipSpace(s, k);
  if (k > afterName && (keywordAt(s, k, "SYSTEM") || keywordAt(s, k, "PUBLIC"))) {
    if (!externalId(r, k, false)) return false;
    k = skipSpace(s, k);
  } else if (k > afterName && cutInWord(s, k, {"SYSTEM", "PUBLIC"})) {
    // Both `<!DOCTYPE r ` and `<!DOCTYPE r SYS` at the end of the input arrive here, the first
    // because an empty rest counts as a cut word.
    return failCutShort(r, k, "malformed document type declaration");
  }
  if (k < s.size() && s[k] == '[') {
    ++k;
    if (!internalSubset(r, k)) return false;
    k = skipSpace(s, k);
  }
  if (k >= s.size() || s[k] != '>') return failAt(r, k, "malformed document type declaration");
  // Set last, over what comments in the subset left in r.pos, so that doctypeSeen stands for a
  // declaration read to its '>'.
  r.pos = k + 1;
  r.doctypeSeen = true;
  return true;
}

}  // namespace langexport
