// What the watch shows of each check: the findings the check before did not have.
#include "app/seen_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check/finding_format.h"

namespace langexport {
namespace {

Finding cell(std::string code, std::string file, std::int64_t row, std::string message) {
  Finding f;
  f.code = std::move(code);
  f.message = std::move(message);
  f.file = std::move(file);
  f.sheet = "道具";
  f.hasSheet = true;
  f.row = row;
  f.column = 0;
  return f;
}

// One check through `seen`: which of `findings` it shows.
std::vector<std::string> shown(SeenFindings& seen, const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) {
    const std::string line = formatFindingLine(f);
    if (seen.isNew(f, line)) lines.push_back(line);
  }
  seen.endCheck();
  return lines;
}

std::vector<std::string> lines(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(formatFindingLine(f));
  return out;
}

TEST(SeenFindings, ShowsWhatTheCheckBeforeDidNotHave) {
  const Finding comma = cell("key-comma", "a.xml", 4, "key \"a,b\"");
  const Finding duplicate = cell("duplicate-key", "a.xml", 6, "duplicate key \"1\"");
  const Finding moved = cell("duplicate-key", "a.xml", 7, "duplicate key \"1\"");
  const Finding reworded = cell("duplicate-key", "a.xml", 6, "duplicate key \"2\"");
  const Finding otherCode = cell("key-white-space", "a.xml", 4, "key \"a,b\"");
  SeenFindings seen;
  struct Check {
    std::vector<Finding> findings;
    std::vector<Finding> shown;
  };
  const std::vector<Check> checks = {
      {{comma}, {comma}},                                     // the first check shows everything
      {{comma, duplicate}, {duplicate}},                      // a new finding
      {{comma, duplicate}, {}},                               // nothing new
      {{comma, moved}, {moved}},                              // the same message at another cell
      {{comma, reworded}, {reworded}},                        // another message at the same cell
      {{otherCode}, {otherCode}},                             // another code at the same cell
      {{}, {}},                                               // all mended
      {{comma, comma}, {comma, comma}},                       // twice in one check: new both times
      {{comma}, {}},
  };
  for (std::size_t k = 0; k < checks.size(); ++k) {
    EXPECT_EQ(shown(seen, checks[k].findings), lines(checks[k].shown)) << "check " << k;
  }
}

// Past the findings kept, only how many of each code in each file are kept: as many of them
// as the check before had are taken as old, so that a project with very many findings is not
// listed again on every save, while a finding of another code or file still shows.
TEST(SeenFindings, PastTheKeptOnesCountsByCodeAndFile) {
  std::vector<Finding> many;
  for (std::size_t k = 0; k < SeenFindings::kKept + 100; ++k) {
    many.push_back(cell("value-comma", "a.xml", static_cast<std::int64_t>(k + 4), "value \"x,y\""));
  }
  SeenFindings seen;
  EXPECT_EQ(shown(seen, many).size(), many.size());
  EXPECT_TRUE(shown(seen, many).empty());

  std::vector<Finding> more = many;
  const Finding header = cell("header-not-found", "a.xml", 2, "header \"id\"");
  const Finding elsewhere = cell("value-comma", "b.xml", 4, "value \"x,y\"");
  const Finding last = cell("value-comma", "a.xml", 100000, "value \"x,y\"");
  more.insert(more.begin() + 5000, header);
  more.push_back(elsewhere);
  more.push_back(last);
  EXPECT_EQ(shown(seen, more), lines({header, elsewhere, last}));
  EXPECT_TRUE(shown(seen, more).empty());
}

// One check through `seen`: the "location: code" of each place it fixed, and how many more.
std::pair<std::vector<std::string>, std::size_t> fixed(SeenFindings& seen, const std::vector<Finding>& findings) {
  for (const Finding& f : findings) seen.isNew(f, formatFindingLine(f));
  const FixedFindings gone = seen.endCheck();
  std::vector<std::string> places;
  for (const FixedFindings::Place& place : gone.places) places.push_back(place.location + ": " + place.code);
  return {places, gone.more};
}

TEST(SeenFindings, TellsWhereTheFindingsBeforeAreGone) {
  const Finding comma = cell("key-comma", "a.xml", 4, "key \"a,b\"");
  const Finding duplicate = cell("duplicate-key", "a.xml", 6, "duplicate key \"1\"");
  const Finding reworded = cell("duplicate-key", "a.xml", 6, "duplicate key \"2\"");
  const Finding otherCode = cell("key-white-space", "a.xml", 4, "key \"a,b\"");
  const std::string commaAt = "a.xml:道具!A4: key-comma";
  const std::string duplicateAt = "a.xml:道具!A6: duplicate-key";
  struct Check {
    std::vector<Finding> findings;
    std::vector<std::string> fixed;
  };
  const std::vector<Check> checks = {
      {{comma, duplicate}, {}},                    // the first check fixes nothing
      {{comma, duplicate}, {}},                    // nothing gone
      {{comma, reworded}, {}},                     // another message at the same place: not fixed
      {{otherCode}, {commaAt, duplicateAt}},       // both gone, in the order found; another code is no help
      {{comma, comma, duplicate}, {"a.xml:道具!A4: key-white-space"}},
      {{duplicate}, {commaAt}},                    // twice at one place: one line
      {{}, {duplicateAt}},
  };
  SeenFindings seen;
  for (std::size_t k = 0; k < checks.size(); ++k) {
    const auto [places, more] = fixed(seen, checks[k].findings);
    EXPECT_EQ(places, checks[k].fixed) << "check " << k;
    EXPECT_EQ(more, 0u) << "check " << k;
  }
}

// Past the findings kept, only how many of them were fixed is known.
TEST(SeenFindings, PastTheKeptOnesCountsWhatWasFixed) {
  std::vector<Finding> many;
  for (std::size_t k = 0; k < SeenFindings::kKept + 100; ++k) {
    many.push_back(cell("value-comma", "a.xml", static_cast<std::int64_t>(k + 4), "value \"x,y\""));
  }
  SeenFindings seen;
  fixed(seen, many);
  std::vector<Finding> fewer(many.begin() + 1, many.end() - 30);
  const auto [places, more] = fixed(seen, fewer);
  EXPECT_EQ(places, std::vector<std::string>{"a.xml:道具!A4: value-comma"});
  EXPECT_EQ(more, 30u);
}

}  // namespace
}  // namespace langexport
