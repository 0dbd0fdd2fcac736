#pragma once
// A failure text a finding quotes ("open 策划脚本/x.xml: No such file or directory"), in the
// designer's language. The failures are worded where they are made, by the system; the check
// recognises the common reasons here, the one place its messages quote them, so that the
// export's own reports stay as they are.
#include <string>
#include <string_view>

#include "platform/language.h"

namespace langexport {

// `reason` as it is in English; in Chinese, its operation and its system reason put into
// Chinese where they are known (not found, access denied, a folder, no space, read-only, in
// use by another program, not a regular file), the rest as it is. Not escaped.
std::string reasonText(MessageLanguage language, std::string_view reason);

}  // namespace langexport
