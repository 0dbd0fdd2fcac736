// Line breaks that glue words once the table drops them.
#include "check/glued_words.h"

#include <gtest/gtest.h>

namespace langexport {
namespace {

TEST(GluedWords, LettersOfSpacedScriptsAcrossALineBreak) {
  struct Case {
    const char* value;
    bool glues;
  };
  const Case cases[] = {
      {"Young one\nyou have", true},
      {"Young one\r\nyou have", true},
      {"HP+5\nAttack", true},           // punctuation on the left
      {"Level 3\nBoss", true},          // a digit on the left
      {"Ελα\nεδώ", true},               // Greek
      {"Привет\nмир", true},            // Cyrillic
      {"안녕\n하세요", true},           // Hangul
      {"café\nnoir", true},             // Latin-1 letters
      {"Hello \nworld", false},         // a space on the left
      {"Hello\n world", false},         // a space on the right
      {"第一行\n第二行", false},        // Chinese writes no spaces
      {"Hello\n第二行", false},
      {"Hello\n5", false},              // a digit on the right
      {"Hello\n", false},
      {"\nHello", false},
      {"no break", false},
      {"Hello\n\n\nworld", true},       // a run of breaks is one
  };
  for (const Case& c : cases) EXPECT_EQ(lineBreakGluesWords(c.value), c.glues) << c.value;
}

}  // namespace
}  // namespace langexport
