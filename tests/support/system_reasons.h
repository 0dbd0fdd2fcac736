#pragma once
// The system's own wording of a failure reason differs between systems, and on some a
// missing folder reads differently from a missing file. Tests write expected texts with
// "No such file or directory" and pass actual texts through this first.
#include <string>

namespace langexport::testing {

// `text` with this system's reasons for a missing file or folder worded
// "No such file or directory"; unchanged where that is the system's wording already.
std::string withPosixReasons(std::string text);

}  // namespace langexport::testing
