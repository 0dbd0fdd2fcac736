#include "app/seen_findings.h"

#include <functional>

#include "check/finding_format.h"

namespace langexport {

bool SeenFindings::isNew(const Finding& finding, std::string_view line) {
  Seen seen{std::hash<std::string_view>{}(line), formatLocation(finding), finding.code};
  bool fresh = last_.count(seen) == 0;
  if (fresh && !lastPast_.empty()) {
    const auto past = lastPast_.find({finding.code, finding.file});
    if (past != lastPast_.end() && past->second > 0) {
      --past->second;
      fresh = false;
    }
  }
  if (now_.size() < kKept) {
    now_.insert(std::move(seen));
  } else {
    ++nowPast_[{finding.code, finding.file}];
  }
  return fresh;
}

void SeenFindings::endCheck() {
  last_ = std::move(now_);
  lastPast_ = std::move(nowPast_);
  now_ = {};
  nowPast_ = {};
}

}  // namespace langexport
