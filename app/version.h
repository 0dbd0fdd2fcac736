#pragma once
// What `--version` prints.
#include <string>

namespace langexport {

// "langexport 1.0.0", plus " (commit abcdef1)" when built from a git checkout.
std::string versionText();

}  // namespace langexport
