#pragma once
// The markup of a text: the rich-text tags the game's text renderer reads, which every
// language of the text must carry alike. Only the tags of kMarkupTags are markup; a `<` or
// `[` not followed by one of their names is text ("a < b", "[note]").
#include <cstdint>
#include <string_view>
#include <vector>

namespace langexport {

enum class TagSyntax : std::uint8_t {
  Angle,   // <color=#ff0000> … </color>: TextMeshPro and Unity rich text
  Square,  // [color=red] … [/color]: BBCode
};

struct MarkupTagName {
  TagSyntax syntax;
  std::string_view name;  // lower case; matched without case
  bool isVoid;            // stands alone, never closed (<sprite=1>, <br>)
};

inline constexpr MarkupTagName kMarkupTags[] = {
    {TagSyntax::Angle, "color", false},  {TagSyntax::Angle, "size", false},   {TagSyntax::Angle, "b", false},
    {TagSyntax::Angle, "i", false},      {TagSyntax::Angle, "u", false},      {TagSyntax::Angle, "s", false},
    {TagSyntax::Angle, "sup", false},    {TagSyntax::Angle, "sub", false},    {TagSyntax::Angle, "mark", false},
    {TagSyntax::Angle, "align", false},  {TagSyntax::Angle, "link", false},   {TagSyntax::Angle, "font", false},
    {TagSyntax::Angle, "alpha", false},  {TagSyntax::Angle, "sprite", true},  {TagSyntax::Angle, "br", true},
    {TagSyntax::Angle, "page", true},    {TagSyntax::Square, "b", false},     {TagSyntax::Square, "i", false},
    {TagSyntax::Square, "u", false},     {TagSyntax::Square, "s", false},     {TagSyntax::Square, "color", false},
    {TagSyntax::Square, "size", false},  {TagSyntax::Square, "url", false},
};
inline constexpr std::size_t kMarkupTagCount = sizeof(kMarkupTags) / sizeof(kMarkupTags[0]);

enum class TagRole : std::uint8_t { Open, Close, Void };

struct MarkupTag {
  std::uint8_t tag = 0;  // its place in kMarkupTags
  TagRole role = TagRole::Open;
  std::string_view written;  // as it stands in the text, attribute values included
};

// The tag starting at text[at] (a `<` or `[`), and its length; length 0 when the text there is
// no listed tag. An opening tag is the name then `>` / `]`, `=`, or a space and attributes; a
// closing tag `</name>` or `[/name]`; a void tag may end in `/>`.
struct MarkupTagAt {
  std::size_t length = 0;
  MarkupTag tag;
};
MarkupTagAt markupTagAt(std::string_view text, std::size_t at);

// How many times a text opens, closes and holds each tag (only the tags it holds, by their
// place in kMarkupTags): what two languages must have alike. `closed` counts the closing tags
// that close an open one, the nesting followed; `closes` every closing tag.
struct TagCount {
  std::uint8_t tag = 0;
  std::uint16_t opens = 0;
  std::uint16_t closes = 0;
  std::uint16_t closed = 0;
  std::uint16_t voids = 0;
  bool operator==(const TagCount&) const = default;
};

struct TextMarkup {
  std::vector<MarkupTag> tags;     // in the text's order
  std::vector<TagCount> counts;    // sorted by tag
  std::vector<std::uint8_t> open;  // scratch: the tags open while reading
};

// Whether the text holds `<` or `[`: most texts do not, and are settled by this look alone.
bool mayHoldMarkup(std::string_view text);

// Reads the tags of `text` into `out` (emptied first, its memory kept). Views into the text.
void readMarkup(std::string_view text, TextMarkup& out);

// Whether `text` holds the tags `reference` holds (readMarkup's), each the same tag in the
// same role, in the same order: then their counts agree (attribute values may differ).
bool sameTagsInOrder(const TextMarkup& reference, std::string_view text);

// "<color>" or "[b]": a tag as a message names it.
std::string_view tagDisplay(std::uint8_t tag, std::string& scratch);

}  // namespace langexport
