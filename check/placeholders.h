#pragma once
// The placeholders of a text: what a game's formatter fills in, which every language of the
// text must carry alike. The forms the game's formatters take are kept in kPlaceholderForms,
// the one list (the designer guide's table is written from it); the escapes `\n` and `\t`
// written as two characters are counted beside them, as the client turns them into breaks.
#include <cstdint>
#include <string_view>
#include <vector>

namespace langexport {

enum class PlaceholderForm : std::uint8_t {
  BraceIndex,  // {0}  {1:N0}  {2,5}: the format's argument by number
  BraceName,   // {name}  {player.level}: an argument by name
  PrintfAt,    // %1$s  %2$05d: a printf argument by position
  Printf,      // %s  %d  %-5.2f  %lld: printf arguments in their order
};

struct PlaceholderFormRow {
  PlaceholderForm form;
  std::string_view examples;  // space-separated, each one placeholder of the form
  std::string_view english;
  std::string_view chinese;
};

// What is a placeholder. Not one: `%%`, `{{` and `}}` (the formats' own escapes), a lone `{`
// or `}`, `{}`, a brace holding anything but a number or a name (`{ 0 }`, `{名字}`), `%`
// followed by a space (`50% off`), which printf would read but no translator means, and a
// conversion followed by an ASCII letter (`50%off`, `+20%Gold`): a word, not a placeholder.
inline constexpr PlaceholderFormRow kPlaceholderForms[] = {
    {PlaceholderForm::BraceIndex, "{0} {1:N0} {2,5} {12}", "an argument by number, as C# and Unity's string.Format take it",
     "按序号取参数（C#、Unity 的 string.Format）"},
    {PlaceholderForm::BraceName, "{name} {player.level} {item_count}", "an argument by name (ASCII letters, digits, _ and .)",
     "按名称取参数（ASCII 字母、数字、_ 和 .）"},
    {PlaceholderForm::PrintfAt, "%1$s %2$d %3$05.1f", "a printf argument by position", "按位置取参数的 printf 格式"},
    {PlaceholderForm::Printf, "%s %d %i %u %f %x %X %c %e %g %o %@ %5d %-3s %05.2f %+d %#x %lld %ld %zu",
     "printf arguments in their order: flags - + # 0, width, precision, length hh h l ll z",
     "按顺序取参数的 printf 格式：标志 - + # 0、宽度、精度、长度 hh h l ll z"},
};

struct Placeholder {
  PlaceholderForm form = PlaceholderForm::Printf;
  std::string_view name;    // the number or name (BraceIndex, BraceName, PrintfAt); empty for Printf
  std::string_view length;  // printf length modifier (hh h l ll z), or empty
  char conversion = 0;      // printf conversion, `i` taken as `d`; 0 for braces
  std::string_view written; // the placeholder as it stands in the text
};

// Whether two placeholders take the same argument the same way: a brace's format after `:`
// or `,` may differ between languages, a printf's flags, width and precision too.
bool sameArgument(const Placeholder& a, const Placeholder& b);

// The placeholders of a text and its written escapes. Views into the text: it must outlive them.
struct TextPlaceholders {
  std::vector<Placeholder> byName;   // BraceIndex, BraceName, PrintfAt: sorted, compared as a multiset
  std::vector<Placeholder> inOrder;  // Printf: in the text's order, compared as a sequence
  std::uint32_t newlineEscapes = 0;  // `\n` written as two characters
  std::uint32_t tabEscapes = 0;      // `\t`
};

// Whether the text holds a byte that can begin a placeholder or an escape (`{`, `%`, `\`):
// most texts do not, and are settled by this look alone.
bool mayHoldPlaceholders(std::string_view text);

// Reads the placeholders of `text` into `out` (emptied first, its memory kept).
void readPlaceholders(std::string_view text, TextPlaceholders& out);

// The order byName is sorted in: by argument, as sameArgument compares them.
bool placeholderOrder(const Placeholder& a, const Placeholder& b);

// The placeholder starting at text[at] and its length in bytes (0 when none starts there).
// An escape is reported as its length with `isEscape`: the formats' `%%`, `{{`, `}}`, `\\\\`,
// and the written breaks `\\n`, `\\t` (`written` 'n' or 't': the client turns them into text).
struct PlaceholderAt {
  std::size_t length = 0;
  bool isEscape = false;
  char written = 0;
  Placeholder placeholder;
};
PlaceholderAt placeholderAt(std::string_view text, std::size_t at);

// The bytes a placeholder or an escape can begin with, one entry each of 256.
struct PlaceholderStarts {
  bool at[256] = {};
  constexpr PlaceholderStarts() {
    for (const unsigned char c : {'{', '%', '}', '\\'}) at[c] = true;
  }
};
inline constexpr PlaceholderStarts kPlaceholderStarts;

// The next placeholder or escape of `text` from `at` on: `start` is where it stands, and `at`
// moves past it; length 0 when none is left. The one walk that readPlaceholders, a width and a
// likeness of texts take.
inline PlaceholderAt nextPlaceholderAt(std::string_view text, std::size_t& at, std::size_t& start) {
  const char* bytes = text.data();
  const std::size_t n = text.size();
  while (at < n) {
    // Most bytes begin nothing: one look in the table each.
    while (at < n && !kPlaceholderStarts.at[static_cast<unsigned char>(bytes[at])]) ++at;
    if (at == n) break;
    const PlaceholderAt found = placeholderAt(text, at);
    if (found.length == 0) {
      ++at;
      continue;
    }
    start = at;
    at += found.length;
    return found;
  }
  return PlaceholderAt{};
}

// Calls `visit(at, found)` with each placeholder and escape of `text`, in order.
template <typename Visit>
void forEachPlaceholderAt(std::string_view text, Visit visit) {
  std::size_t at = 0;
  std::size_t start = 0;
  for (PlaceholderAt found = nextPlaceholderAt(text, at, start); found.length > 0; found = nextPlaceholderAt(text, at, start)) {
    visit(start, found);
  }
}

// Whether both texts hold the same placeholders and escapes, written alike, in the same
// order: then they agree in every way readPlaceholders compares (the converse need not hold).
bool samePlaceholdersWritten(std::string_view a, std::string_view b);

// The same in two steps, so that a row's reference is walked once for all its languages: the
// placeholders and escapes of `text` as written, in order (`out` emptied first, its memory
// kept; the views point into `text`), and whether `text` holds just those, written alike.
void placeholdersWritten(std::string_view text, std::vector<std::string_view>& out);
bool placeholdersWrittenAs(std::string_view text, const std::vector<std::string_view>& written);

}  // namespace langexport
