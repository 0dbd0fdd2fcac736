#pragma once
// The outcome of an operation that can fail: empty when it succeeded, else the
// failure text shown to the user (e.g. "open a/b.xml: No such file or directory").
#include <string>
#include <utility>

namespace langexport {

struct Status {
  std::string error;

  bool ok() const { return error.empty(); }
  static Status success() { return {}; }
  static Status failure(std::string text) { return Status{std::move(text)}; }
};

}  // namespace langexport
