/*
 * Fixed syntax is appended as it stands, while path, title, message and counts go through
 * appendEscaped, in property mode before the closing `::` and in data mode after it.
 */
#include "check/github_form.h"

#include "check/finding_format.h"
#include "text/escape.h"

namespace langexport {

std::string githubCommand(const Finding& finding, std::string_view path) {
  std::string out = "::";
  out += severityName(finding.severity);
  out += " file=";
  appendEscaped(out, path, EscapeMode::GitHubProperty);
  const std::int64_t line = finding.line > 0 ? finding.line : finding.xmlLine;
  if (line > 0) out += ",line=" + std::to_string(line);
  const std::string place = placeInFile(finding);
  out += ",title=";
  // With no place the title is the code alone, without a leading space.
  appendEscaped(out, place.empty() ? finding.code : place + " " + finding.code, EscapeMode::GitHubProperty);
  out += "::";
  appendEscaped(out, finding.message, EscapeMode::GitHubData);
  out += '\n';
  return out;
}

std::string githubNotice(MessageLanguage language, std::string_view counts) {
  std::string out = "::notice::";
  appendEscaped(out, counts, EscapeMode::GitHubData);
  appendEscaped(out,
                language == MessageLanguage::Chinese ? "（`langexport check` 会列出全部问题）"
                                                     : " (`langexport check` lists them all)",
                EscapeMode::GitHubData);
  out += '\n';
  return out;
}

}  // namespace langexport
