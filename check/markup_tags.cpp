/*
 * Finds the listed rich-text tags in a text and sums them up. markupTagAt recognises one tag at a
 * bracket; forEachTag moves it along the text and feeds both readMarkup, which keeps the tags and
 * counts them, and sameTagsInOrder, which compares a second text with the kept list without
 * storing anything. The tags hold views, so the text must outlive the TextMarkup read from it.
 */
#include "check/markup_tags.h"

#include <algorithm>
#include <string>

namespace langexport {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The listed tag of this syntax whose name is `name` without case; kMarkupTagCount for none.
std::size_t tagNamed(TagSyntax syntax, std::string_view name) {
  for (std::size_t k = 0; k < kMarkupTagCount; ++k) {
    const MarkupTagName& listed = kMarkupTags[k];
    if (listed.syntax != syntax || listed.name.size() != name.size()) continue;
    bool same = true;
    // Only the text's letter is lowered: a name in kMarkupTags has to be in lower case to match at
    // all.
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == listed.name[i];
    if (same) return k;
  }
  return kMarkupTagCount;
}

// A tag ends at the first closing bracket; attributes hold no opening one. Past this many bytes
// it is prose that happens to begin like a tag.
constexpr std::size_t kLongestTag = 256;

}  // namespace

// text[at] must exist and be a bracket; anything but '<' is treated as '['. Example:
// "<color=#fff>" at 0 has its name in 1 to 5 and '=' at 6, finds '>' at 11, and gives length 12.
MarkupTagAt markupTagAt(std::string_view text, std::size_t at) {
  const TagSyntax syntax = text[at] == '<' ? TagSyntax::Angle : TagSyntax::Square;
  const char open = syntax == TagSyntax::Angle ? '<' : '[';
  const char close = syntax == TagSyntax::Angle ? '>' : ']';
  std::size_t p = at + 1;
  const bool closing = p < text.size() && text[p] == '/';
  if (closing) ++p;
  const std::size_t nameStart = p;
  while (p < text.size() && isNameChar(text[p])) ++p;
  const std::size_t tag = tagNamed(syntax, text.substr(nameStart, p - nameStart));
  // A name that runs to the end has no bracket after it; stopping here also keeps text[p] below
  // within the text.
  if (tag == kMarkupTagCount || p >= text.size()) return {};
  const bool isVoid = kMarkupTags[tag].isVoid;
  const char after = text[p];
  std::size_t end = std::string_view::npos;
  if (closing) {
    if (isVoid) return {};
    while (p < text.size() && text[p] == ' ') ++p;
    if (p < text.size() && text[p] == close) end = p;
  } else if (after == close) {
    end = p;
  } else if (after == '=' || after == ' ' || (after == '/' && isVoid && syntax == TagSyntax::Angle)) {
    for (std::size_t q = p; q < text.size() && q - at < kLongestTag; ++q) {
      if (text[q] == open) break;
      if (text[q] == close) {
        end = q;
        break;
      }
    }
    // Only a void tag may close itself: <b/> is no tag the renderer knows.
    if (end != std::string_view::npos && text[end - 1] == '/' && !isVoid) end = std::string_view::npos;
  }
  if (end == std::string_view::npos) return {};
  MarkupTagAt found;
  found.length = end + 1 - at;
  found.tag.tag = static_cast<std::uint8_t>(tag);
  found.tag.role = closing ? TagRole::Close : isVoid ? TagRole::Void : TagRole::Open;
  found.tag.written = text.substr(at, found.length);
  return found;
}

bool mayHoldMarkup(std::string_view text) {
  for (const char c : text) {
    if (c == '<' || c == '[') return true;
  }
  return false;
}

namespace {

// Calls `visit(tag)` with each tag of `text` in order; stops early when it returns false.
template <typename Visit>
bool forEachTag(std::string_view text, Visit visit) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '<' && text[at] != '[') continue;
    const MarkupTagAt found = markupTagAt(text, at);
    if (found.length == 0) continue;
    if (!visit(found.tag)) return false;
    // The loop adds the last 1: a tag of length 3 at 0 leads on to 3. Where no tag is found only
    // the bracket is passed, so a tag just behind it is still seen.
    at += found.length - 1;
  }
  return true;
}

}  // namespace

bool sameTagsInOrder(const TextMarkup& reference, std::string_view text) {
  std::size_t k = 0;
  const bool walked = forEachTag(text, [&](const MarkupTag& tag) {
    // The size is tested before the index, so a tag too many stops the walk. A tag too few shows
    // only at the end, when k has not reached the size.
    if (k == reference.tags.size() || reference.tags[k].tag != tag.tag || reference.tags[k].role != tag.role) return false;
    ++k;
    return true;
  });
  return walked && k == reference.tags.size();
}

void readMarkup(std::string_view text, TextMarkup& out) {
  out.tags.clear();
  out.counts.clear();
  forEachTag(text, [&out](const MarkupTag& tag) {
    out.tags.push_back(tag);
    return true;
  });
  if (out.tags.empty()) return;
  // The nesting: a closing tag closes the innermost open tag of its name.
  std::vector<std::uint8_t>& open = out.open;
  open.clear();
  for (const MarkupTag& t : out.tags) {
    auto count = std::find_if(out.counts.begin(), out.counts.end(), [&](const TagCount& c) { return c.tag == t.tag; });
    if (count == out.counts.end()) {
      out.counts.push_back(TagCount{t.tag, 0, 0, 0, 0});
      count = out.counts.end() - 1;
    }
    if (t.role == TagRole::Void) {
      ++count->voids;
    } else if (t.role == TagRole::Open) {
      ++count->opens;
      open.push_back(t.tag);
    } else {
      ++count->closes;
      const auto innermost = std::find(open.rbegin(), open.rend(), t.tag);
      if (innermost != open.rend()) {
        ++count->closed;
        // next(innermost).base() is the plain iterator to the element itself. Tags opened after it
        // stay open, so in "<b><i></b></i>" both closing tags count as closed.
        open.erase(std::next(innermost).base());
      }
    }
  }
  std::sort(out.counts.begin(), out.counts.end(), [](const TagCount& a, const TagCount& b) { return a.tag < b.tag; });
}

// The view returned points into `scratch` and lasts until that string is changed; `tag` must be
// below kMarkupTagCount.
std::string_view tagDisplay(std::uint8_t tag, std::string& scratch) {
  const MarkupTagName& listed = kMarkupTags[tag];
  const bool angle = listed.syntax == TagSyntax::Angle;
  scratch.assign(1, angle ? '<' : '[');
  scratch += listed.name;
  scratch += angle ? '>' : ']';
  return scratch;
}

}  // namespace langexport
