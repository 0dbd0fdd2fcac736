/*
 * Checks how the text of a column's declaration cell is read. Each case goes through
 * readColumnDeclaration, and shown flattens the result into one line in a fixed order, so a single
 * string comparison covers every field that shown prints. The cases mix English and Chinese words,
 * half-width and full-width signs and digits, and empty parts between semicolons. A word that
 * can't be used must come back as it was written.
 */
#include "check/column_declaration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/language_columns.h"

namespace langexport {
namespace {

// A declaration as "lang=<code> source max=<n> off=<codes> unknown=<words>", each part only
// where it was declared.
std::string shown(std::string_view text) {
  const ColumnDeclaration d = readColumnDeclaration(text);
  std::string out;
  const auto part = [&out](std::string_view piece) {
    if (!out.empty()) out += ' ';
    out += piece;
  };
  if (d.language) part("lang=" + std::string(kLanguages[*d.language].code));
  if (d.source) part("source");
  // A negative width means that none was declared; "max=0" is not accepted as a width and lands
  // among the unknown words.
  if (d.maxWidth >= 0) part("max=" + std::to_string(d.maxWidth));
  for (const std::string& code : d.off) part("off=" + code);
  for (const std::string& word : d.unknown) part("unknown=" + word);
  return out;
}

struct Case {
  std::string_view cell;
  std::string_view declared;
};

TEST(ColumnDeclaration, EachWordInBothLanguages) {
  const std::vector<Case> cases = {
      {"", ""},
      {"en", "lang=en"},
      {" English ; source", "lang=en source"},
      {"日文;源", "lang=ja source"},
      {"SOURCE", "source"},
      {"max=40", "max=40"},
      {"最长=12", "max=12"},
      {"max＝３０", "max=30"},
      {"off=same-as-source", "off=same-as-source"},
      {"不查=translation-missing，text-too-long", "off=translation-missing off=text-too-long"},
      {"ja；max=20；off=escape-mismatch, edge-space-mismatch", "lang=ja max=20 off=escape-mismatch off=edge-space-mismatch"},
      {";;en;", "lang=en"},
      // Not known: reported as written.
      {"souce", "unknown=souce"},
      {"max=0", "unknown=max=0"},
      {"max=abc", "unknown=max=abc"},
      {"off=duplicate-key", "unknown=off=duplicate-key"},
      {"off=", "unknown=off="},
      {"en;备注：旧", "lang=en unknown=备注：旧"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.cell), c.declared) << c.cell;
}

}  // namespace
}  // namespace langexport
