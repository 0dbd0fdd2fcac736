#pragma once
// The check's report as GitHub workflow commands, which GitHub Actions shows beside the
// files: one `::error` or `::warning` command a finding, then one `::notice` with the counts.
// Each function returns one line, its line feed included.
#include <string>
#include <string_view>

#include "check/finding.h"
#include "platform/language.h"

namespace langexport {

// "::error file=PATH,line=N,title=PLACE CODE::MESSAGE": `path` is the finding's file as the
// workflow names it; the line is a list line's, or the XML line of a cell (Finding::xmlLine),
// left out where there is none; the title is the place in the file (道具!A6) and the code.
// Properties and the message are escaped as GitHub reads them (text/escape.h).
std::string githubCommand(const Finding& finding, std::string_view path);

// "::notice::COUNTS …": GitHub shows only some annotations of a step, so the notice says
// where to see them all. `counts` is the counts line, without its line feed.
std::string githubNotice(MessageLanguage language, std::string_view counts);

}  // namespace langexport
