#include "app/seen_findings.h"

#include <functional>

#include "check/finding_format.h"
#include "check/finding_kinds.h"

namespace langexport {

bool SeenFindings::isNew(const Finding& finding, std::string_view line) {
  // A twin's message carries both files' times, which every save changes: while the two files
  // stand side by side it is one finding, said when a save makes it.
  if (finding.code == kWorkbookTwin.code) line = {};
  Seen seen{std::hash<std::string_view>{}(line), formatLocation(finding), finding.code};
  std::string place = seen.location + '\n' + seen.code;
  if (const auto before = lastPlaces_.index.find(place); before != lastPlaces_.index.end()) {
    lastPlaces_.foundAgain[before->second] = true;
  }
  bool fresh = last_.count(seen) == 0;
  if (fresh && !lastPast_.empty()) {
    const auto past = lastPast_.find({finding.code, finding.file});
    if (past != lastPast_.end() && past->second > 0) {
      --past->second;
      fresh = false;
    }
  }
  if (now_.size() < kKept) {
    if (nowPlaces_.index.emplace(std::move(place), nowPlaces_.order.size()).second) {
      nowPlaces_.order.push_back(FixedFindings::Place{seen.location, seen.code});
      nowPlaces_.foundAgain.push_back(false);
    }
    now_.insert(std::move(seen));
  } else {
    ++nowPast_[{finding.code, finding.file}];
  }
  return fresh;
}

FixedFindings SeenFindings::endCheck() {
  FixedFindings fixed;
  for (std::size_t k = 0; k < lastPlaces_.order.size(); ++k) {
    if (!lastPlaces_.foundAgain[k]) fixed.places.push_back(std::move(lastPlaces_.order[k]));
  }
  // What is left of the counts past the kept findings was not met again.
  for (const auto& [codeAndFile, count] : lastPast_) fixed.more += count;
  last_ = std::move(now_);
  lastPast_ = std::move(nowPast_);
  lastPlaces_ = std::move(nowPlaces_);
  now_ = {};
  nowPast_ = {};
  nowPlaces_ = {};
  return fixed;
}

}  // namespace langexport
