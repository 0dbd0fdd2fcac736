#pragma once
// The watch's lines for what a save fixed: "fixed: LOCATION: CODE" for each place a finding
// of the check before is gone from, then how many more, when it had too many to keep.
#include <string>

#include "app/seen_findings.h"
#include "platform/language.h"

namespace langexport {

// Each line ends with its line feed; nothing when nothing was fixed.
std::string fixedLines(MessageLanguage language, const FixedFindings& fixed);

}  // namespace langexport
