#pragma once
// A worksheet row written the way Excel and the programs that write workbooks write nearly
// every row, read in one pass instead of event by event: `<row …>` then cells `<c …>` holding
// at most a formula `<f …>` and then a value `<v>`, or an inline string `<is><t>…</t></is>`
// (t="inlineStr"), each tag with plain attributes (`name="value"`, no reference). A value's or
// inline string's text may be UTF-8 of any script with the predefined references (`&amp;` …)
// and character references (`&#25991;`; plain_text.h says which bytes); its `_xHHHH_` escapes
// are left to the caller (cell_text.h).
//
// The attributes it reads and those it passes over (any prefix, as the event path takes them):
//   <row>: reads r, hidden; passes over spans, s, customFormat, ht, customHeight, outlineLevel,
//          collapsed, thickTop, thickBot, ph, dyDescent (x14ac:), space (xml:).
//   <c>:   reads r, s, t; passes over cm, vm, ph, space (xml:).
//   <f>:   passes over every attribute (its text is no cell's).
//   <v>, <t>: none, or xml:space="preserve" alone (a text keeps its spaces whatever it says).
// Anything else (another attribute, rich inline text, white space between tags, another
// reference, a carriage return, a byte that is no character, a row or cell reference that is
// no valid one, a repeated attribute the reading depends on) is not read here: the caller reads
// the row the usual way, which alone reports what is wrong.
#include <cstddef>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langexport {

inline constexpr std::size_t kNoText = static_cast<std::size_t>(-1);

// A row with nothing in it and no attribute, as written in runs (QuickRow::bareRowsAfter).
inline constexpr std::string_view kBareRow = "<row/>";

struct QuickCell {
  std::int64_t column = -1;   // its r, 0-based; -1 when it has none
  std::string_view type;      // t
  std::int64_t style = 0;     // s; 0 when absent or no count, as the usual reading takes it
  std::string_view value;     // the <v> or inline string text, references resolved (into QuickRow::texts)
  std::int64_t shared = -1;   // t="s" with a <v> of up to 18 digits: that number; else -1
  std::size_t offset = 0;     // of the cell's start tag
  bool formulaWithoutResult = false;  // an <f> and no <v> (an empty <v/> is a result)
  // The cells it stands for: more than one only for a run of bare cells `<c/>` (no attribute,
  // nothing inside), which are alike but for their columns, each one more than the one before.
  std::uint32_t count = 1;
  // Where its value stands in QuickRow::texts when it had references; else kNoText.
  std::size_t textAt = kNoText;
};

// How many row start tags readQuickRow remembers (below).
inline constexpr std::size_t kRowHeadsKept = 8;

struct QuickRow {
  std::int64_t number = 0;    // its r; 0 when it has none
  bool hidden = false;        // its hidden says true
  std::size_t end = 0;        // the offset right after the row (and the bare rows after it)
  // Rows written kBareRow right after this one, itself written so: read with it, as they say
  // nothing but that each is numbered one more than the row before.
  std::size_t bareRowsAfter = 0;
  std::vector<QuickCell> cells;
  std::string texts;          // the cells' texts that held a reference, resolved; reused
  // What followed ` r="N"` in the start tags of rows read before, to their end ('>' or
  // "/>"): rows repeat a few of them (spans, heights), and the same bytes are not read again.
  // Kept across calls; the last one used is tried first.
  std::array<std::string, kRowHeadsKept> headTails;
  std::array<bool, kRowHeadsKept> tailsHidden{};  // what each of them says of `hidden`
  std::size_t lastTail = 0;   // the one used last
  std::size_t nextTail = 0;   // the one replaced next
};

// Reads the row element that starts at `at` ("<row") of the worksheet XML `bytes` into `out`
// (its cells replaced); false when it is not written in the plain way above. It reads no
// further than the last '<' or '>' of `bytes`, looked for at every call unless `bytes` ends there.
bool readQuickRow(std::string_view bytes, std::size_t at, QuickRow& out);

}  // namespace langexport
