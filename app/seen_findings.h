#pragma once
// What the watch remembers of the last check: enough of each finding to tell which of the
// next check's findings are new, and no more, since it is kept while the watch is idle. Of
// each finding a hash of its line, its location and its code; past kKept findings, only how
// many there were of each code in each file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "check/finding.h"

namespace langexport {

class SeenFindings {
 public:
  static constexpr std::size_t kKept = 10000;

  // Whether `finding`, whose text form is `line`, is new: the last check had no finding of the
  // same code and location whose line has the same hash. When the last check had more findings
  // than were kept, a finding that matches none of those kept is taken for one of the rest
  // while the rest of its code and file last time are not used up, and is not new then. The
  // finding is noted for the next check.
  bool isNew(const Finding& finding, std::string_view line);

  // Ends a check: what it noted is what the next check is compared with.
  void endCheck();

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

  std::unordered_set<Seen, SeenHash> last_;
  PastCounts lastPast_;
  std::unordered_set<Seen, SeenHash> now_;
  PastCounts nowPast_;
};

}  // namespace langexport
