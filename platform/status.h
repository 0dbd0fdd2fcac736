#pragma once
// The outcome of an operation that can fail: success, or a failure with the text shown
// to the user (e.g. "open a/b.xml: No such file or directory"). A failure is a failure
// whatever its text, so an empty system reason still counts.
#include <string>
#include <utility>

namespace langexport {

struct Status {
  bool failed = false;
  std::string error;  // the failure text; empty on success

  bool ok() const { return !failed; }
  static Status success() { return {}; }
  static Status failure(std::string text) { return Status{true, std::move(text)}; }
};

}  // namespace langexport
