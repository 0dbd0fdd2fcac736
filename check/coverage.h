#pragma once
// A language group's coverage: of its keys, how many have text in each language. Not a
// finding: the check hands it to its caller after the findings, never counted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace langexport {

struct GroupCoverage {
  std::string file;
  std::string sheet;
  std::vector<std::string> tables;     // the tables the group's columns write, each once
  std::vector<std::string> languages;  // the columns' headers, in column order
  std::vector<std::int64_t> withText;  // per language: keys whose row has text there
  std::int64_t keys = 0;               // data rows with a key
};

using CoverageSink = std::function<void(const GroupCoverage&)>;

}  // namespace langexport
