#pragma once
// What the watch remembers of the last check: enough of each finding to tell which of the
// next check's findings are new, and no more, since it is kept while the watch is idle. Of
// each finding a hash of its line, its location and its code; past kKept findings, only how
// many there were of each code in each file. It also tells which places the findings of the
// last check are gone from: what a save has fixed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/finding.h"

namespace langexport {

// What the check before had and this one does not.
struct FixedFindings {
  // The location and code of each place of the kept findings of the check before where this
  // check found nothing of that code, in the order the check before found them.
  struct Place {
    std::string location;
    std::string code;
  };
  std::vector<Place> places;
  // Of the findings past the kept ones, how many this check did not find again.
  std::size_t more = 0;
};

class SeenFindings {
 public:
  static constexpr std::size_t kKept = 10000;

  // Whether `finding`, whose text form is `line`, is new: the last check had no finding of the
  // same code and location whose line has the same hash. When the last check had more findings
  // than were kept, a finding that matches none of those kept is taken for one of the rest
  // while the rest of its code and file last time are not used up, and is not new then. The
  // finding is noted for the next check.
  bool isNew(const Finding& finding, std::string_view line);

  // Ends a check: what it noted is what the next check is compared with. Returns what the
  // check before found and this one did not.
  FixedFindings endCheck();

 private:
  struct Seen {
    std::uint64_t lineHash = 0;
    std::string location;
    std::string code;
    bool operator==(const Seen&) const = default;
  };
  struct SeenHash {
    std::size_t operator()(const Seen& seen) const { return static_cast<std::size_t>(seen.lineHash); }
  };
  using PastCounts = std::map<std::pair<std::string, std::string>, std::size_t>;  // (code, file) -> findings
  // The places of a check's kept findings, each once, in the order found, and whether the
  // check after found anything there.
  struct Places {
    std::vector<FixedFindings::Place> order;
    std::unordered_map<std::string, std::size_t> index;  // location "\n" code -> place in order
    std::vector<bool> foundAgain;
  };

  std::unordered_set<Seen, SeenHash> last_;
  PastCounts lastPast_;
  Places lastPlaces_;
  std::unordered_set<Seen, SeenHash> now_;
  PastCounts nowPast_;
  Places nowPlaces_;
};

}  // namespace langexport
