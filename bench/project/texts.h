#pragma once
// Cell texts that read like a game's design data: Chinese and English names,
// multi-line descriptions, now and then an ampersand or a less-than sign.
#include <string>

#include "rng.h"

namespace genproject {

// A short item, skill or place name (mostly Chinese).
std::string makeName(Rng& r);
// One to four lines, joined by line feeds, of mixed Chinese and English.
std::string makeDescription(Rng& r);
// A short English phrase.
std::string makeEnglish(Rng& r, int words);
// A one-line remark a designer leaves in a note column or comment.
std::string makeRemark(Rng& r);

}  // namespace genproject
