/*
 * Checks which parts of a text are read as placeholders or escapes, and when two placeholders
 * stand for the same argument. Most cases go through readPlaceholders, whose result shown flattens
 * into one string that a table can list; the last test follows forEachPlaceholderAt instead, which
 * reports positions in the text.
 */
#include "check/placeholders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// Each placeholder as "<form letter><written>": B brace index, N brace name, P printf at a
// position, F printf in order; escapes as "\n" and "\t" counts.
std::string shown(std::string_view text) {
  TextPlaceholders found;
  readPlaceholders(text, found);
  std::string out;
  const auto add = [&out](const Placeholder& p) {
    const char letter = p.form == PlaceholderForm::BraceIndex ? 'B'
                        : p.form == PlaceholderForm::BraceName ? 'N'
                        : p.form == PlaceholderForm::PrintfAt  ? 'P'
                                                               : 'F';
    // The blank goes only between placeholders. The escape counts below bring their own, so a text
    // with escapes alone gives " n2 t1" with a leading blank.
    if (!out.empty()) out += ' ';
    out += letter;
    out += p.written;
  };
  // Nothing is sorted here, so the order in the expected strings is the reader's: "{1:N0} and {0}"
  // lists {0} first, while "%s has %d gold" keeps the order of the text.
  for (const Placeholder& p : found.byName) add(p);
  for (const Placeholder& p : found.inOrder) add(p);
  if (found.newlineEscapes > 0) out.append(" n").append(std::to_string(found.newlineEscapes));
  if (found.tabEscapes > 0) out.append(" t").append(std::to_string(found.tabEscapes));
  return out;
}

struct Case {
  std::string_view text;
  std::string_view placeholders;
};

// Doubled braces are taken in pairs from the left, so "{{{0}}}" leaves {0} between two escapes,
// while "{{0}}" leaves only a literal 0. "50%off" expects nothing, although %o by itself is a
// placeholder.
TEST(Placeholders, EachFormAndWhatIsNone) {
  const std::vector<Case> cases = {
      {"获得{0}个", "B{0}"},
      {"{1:N0} and {0}", "B{0} B{1:N0}"},
      {"{2,5}|{3,-4:F2}", "B{2,5} B{3,-4:F2}"},
      {"Hi {name}, level {player.level}", "N{name} N{player.level}"},
      {"{_x}{a1}", "N{_x} N{a1}"},
      {"%1$s gives %2$d", "P%1$s P%2$d"},
      {"%3$05.1f", "P%3$05.1f"},
      {"%s has %d gold", "F%s F%d"},
      {"%i %u %f %x %X %c %e %g %o %@", "F%i F%u F%f F%x F%X F%c F%e F%g F%o F%@"},
      {"%5d %-3s %05.2f %+d %#x", "F%5d F%-3s F%05.2f F%+d F%#x"},
      {"%lld %ld %hhd %zu %hd", "F%lld F%ld F%hhd F%zu F%hd"},
      // Not placeholders: the formats' escapes, lone braces, prose in braces, a percentage.
      {"100%% sure", ""},
      {"{{0}} is literal", ""},
      {"a { b", ""},
      {"set {} here", ""},
      {"{ 0 }", ""},
      {"{名字}", ""},
      {"}", ""},
      {"50% off", ""},
      {"%", ""},
      {"{0", ""},
      {"{0:N2", ""},
      {"%1$", ""},
      {"%0$s", ""},  // no position 0: the 0 is a flag, then "$" is no conversion
      {"%y", ""},
      {"50%off", ""},
      {"+20%Gold", ""},
      {"%s个%d", "F%s F%d"},
      {"%d%%", "F%d"},
      // Escapes written as two characters; an escaped backslash is none.
      {"a\\nb\\nc\\t", " n2 t1"},
      {"a\\\\nb", ""},
      {"\\n{0}", "B{0} n1"},
      // Nested braces: the inner one is the placeholder.
      {"{{0}}{1}", "B{1}"},
      {"{{{0}}}", "B{0}"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.placeholders) << c.text;
}

// Every example of every listed form reads as one placeholder of that form.
TEST(Placeholders, TheListedFormsReadAsListed) {
  for (const PlaceholderFormRow& row : kPlaceholderForms) {
    std::string_view examples = row.examples;
    while (!examples.empty()) {
      const std::size_t space = examples.find(' ');
      const std::string_view example = examples.substr(0, space);
      // The last example has no blank after it. The test for npos is needed because npos + 1 wraps
      // to 0, which would read the same example again without end.
      examples = space == std::string_view::npos ? std::string_view() : examples.substr(space + 1);
      TextPlaceholders found;
      readPlaceholders(example, found);
      // ASSERT guards the indexing in the next line, where inOrder[0] needs an element whenever
      // byName is empty.
      ASSERT_EQ(found.byName.size() + found.inOrder.size(), 1u) << example;
      const Placeholder& p = found.byName.empty() ? found.inOrder[0] : found.byName[0];
      EXPECT_EQ(p.form, row.form) << example;
      EXPECT_EQ(p.written, example);
    }
  }
}

TEST(Placeholders, SameArgumentLooksPastFormatsAndFlags) {
  // Returns a copy, as found ends with the call. If the text holds no placeholder, at(0) throws
  // and the test fails.
  const auto only = [](std::string_view text) {
    TextPlaceholders found;
    readPlaceholders(text, found);
    return found.byName.empty() ? found.inOrder.at(0) : found.byName.at(0);
  };
  EXPECT_TRUE(sameArgument(only("{0:N2}"), only("{0}")));
  EXPECT_TRUE(sameArgument(only("%5.1f"), only("%f")));
  EXPECT_TRUE(sameArgument(only("%i"), only("%d")));
  // The length modifier counts, unlike width, precision and the choice between %i and %d. Position
  // alone is not enough either: %1$s and %1$d differ.
  EXPECT_FALSE(sameArgument(only("%ld"), only("%d")));
  EXPECT_FALSE(sameArgument(only("{0}"), only("{1}")));
  EXPECT_FALSE(sameArgument(only("%1$s"), only("%1$d")));
  EXPECT_FALSE(sameArgument(only("{name}"), only("{Name}")));
}

TEST(Placeholders, MayHoldIsTrueWhereverOneIs) {
  EXPECT_FALSE(mayHoldPlaceholders("plain text 中文"));
  // The answer may be true without a placeholder: "a{" and "50%" hold only a character that could
  // start one. Only false settles the matter.
  for (std::string_view text : {"{0}", "%s", "\\n", "a{", "50%"}) EXPECT_TRUE(mayHoldPlaceholders(text)) << text;
}

TEST(Placeholders, TheWalkMeetsEachPlaceholderAndEscape) {
  std::string out;
  const std::string_view text = "a{0}b%%c%s \\nd{{e";
  forEachPlaceholderAt(text, [&](std::size_t at, const PlaceholderAt& found) {
    out.append(found.isEscape ? "(" : "[").append(text.substr(at, found.length)).append(found.isEscape ? ")" : "]");
  });
  // Round brackets mark escapes. %% and {{ are met here as well, though shown has no count for
  // them.
  EXPECT_EQ(out, "[{0}](%%)[%s](\\n)({{)");
}

}  // namespace
}  // namespace langexport
