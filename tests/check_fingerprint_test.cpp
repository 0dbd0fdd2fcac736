// The one fingerprint of a finding: what it is made of, and what it leaves out.
#include "check/fingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace langexport {
namespace {

// Builds the finding the tests below vary. The row is a parameter so that they can move it without
// changing what the finding is about.
Finding keyCommaAt(std::int64_t row) {
  Finding f;
  f.code = "key-comma";
  f.message = "The key \"a,b\" holds a comma.";
  f.file = "策划脚本/items.xml";
  f.sheet = "道具";
  f.hasSheet = true;
  f.row = row;
  f.column = 0;
  f.table = "item";
  f.key = "a,b";
  f.hasKey = true;
  return f;
}

TEST(Fingerprint, IsSixteenHexDigitsTheSameOnEverySystem) {
  // The second argument tells repeats of one finding apart; 0 is the first occurrence.
  const std::string print = fingerprintOf(keyCommaAt(6), 0);
  ASSERT_EQ(print.size(), 16u);
  EXPECT_EQ(print.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Baselines are committed: the same finding must give the same text on every build.
  EXPECT_EQ(print, fingerprintOf(keyCommaAt(6), 0));
  // A literal value catches a change that stays consistent within one build. If it has to change,
  // fingerprints in baselines already written no longer match.
  EXPECT_EQ(print, "0e9fc71115dcf0c9");
}

TEST(Fingerprint, LeavesOutWhereTheFindingStandsAndItsLanguage) {
  const std::string base = fingerprintOf(keyCommaAt(6), 0);
  // Names are ignored here because hasKey stays true; without a key they do count, as the next
  // test shows.
  const std::vector<std::pair<const char*, std::function<void(Finding&)>>> changes = {
      {"another row", [](Finding& f) { f.row = 7; }},
      {"another column", [](Finding& f) { f.column = 3; }},
      {"a line", [](Finding& f) { f.line = 12; }},
      {"an XML line", [](Finding& f) { f.xmlLine = 40; }},
      {"the message in Chinese", [](Finding& f) { f.message = "键“a,b”里有逗号。"; }},
      {"names beside a key", [](Finding& f) { f.names = {"ignored"}; }},
  };
  for (const auto& [what, change] : changes) {
    Finding f = keyCommaAt(6);
    change(f);
    EXPECT_EQ(fingerprintOf(f, 0), base) << what;
  }
}

TEST(Fingerprint, TellsApartWhatNamesTheFinding) {
  const std::vector<std::pair<const char*, std::function<void(Finding&)>>> changes = {
      {"code", [](Finding& f) { f.code = "key-white-space"; }},
      {"file", [](Finding& f) { f.file = "策划脚本/skills.xml"; }},
      {"sheet", [](Finding& f) { f.sheet = "技能"; }},
      {"no sheet", [](Finding& f) { f.hasSheet = false; }},
      {"table", [](Finding& f) { f.table = "skill"; }},
      {"key", [](Finding& f) { f.key = "a,c"; }},
      {"names, no key", [](Finding& f) { f.hasKey = false; f.names = {"item", "a,b"}; }},
      {"table and key run together", [](Finding& f) { f.table = "itema"; f.key = ",b"; }},
  };
  // Seeding the set with occurrences 0 and 1 checks that these differ, and makes each change below
  // differ from both and from every change before it. "itema" with ",b" joins to the same
  // "itema,b" as "item" with "a,b", so the boundary between fields must count.
  std::set<std::string> prints = {fingerprintOf(keyCommaAt(6), 0), fingerprintOf(keyCommaAt(6), 1)};
  for (const auto& [what, change] : changes) {
    Finding f = keyCommaAt(6);
    change(f);
    EXPECT_TRUE(prints.insert(fingerprintOf(f, 0)).second) << what;
  }
  Finding two;
  two.code = "header-not-found";
  // Both lists join to "abc", so the split between names must affect the result as well.
  two.names = {"ab", "c"};
  Finding one = two;
  one.names = {"a", "bc"};
  EXPECT_NE(fingerprintOf(two, 0), fingerprintOf(one, 0));
}

TEST(Fingerprint, CountsRepeatsInTheCheckOrder) {
  // The counter carries state from call to call, so findings must be passed in the order the check
  // reports them.
  FingerprintCounter counter;
  const std::string first = nextFingerprint(counter, keyCommaAt(6));
  Finding other = keyCommaAt(8);
  // A different key gives this finding its own count, so it starts at 0 and does not advance the
  // first one's.
  other.key = "c,d";
  const std::string between = nextFingerprint(counter, other);
  const std::string second = nextFingerprint(counter, keyCommaAt(9));
  EXPECT_EQ(first, fingerprintOf(keyCommaAt(6), 0));
  EXPECT_EQ(between, fingerprintOf(other, 0));
  // Row 9 is the second "a,b" finding and gets number 1; comparing with row 100 shows that the
  // number, not the row, sets it apart.
  EXPECT_EQ(second, fingerprintOf(keyCommaAt(100), 1));
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace langexport
