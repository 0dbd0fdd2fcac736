/*
 * Joins the build's version number with its commit, which is left out when empty.
 */
#include "app/version.h"

#include "version_info.h"

namespace langexport {

std::string versionText() {
  std::string text = "langexport " LANGEXPORT_VERSION_NUMBER;
  const std::string commit = LANGEXPORT_COMMIT;
  if (!commit.empty()) text += " (commit " + commit + ")";
  return text;
}

}  // namespace langexport
