/*
 * Reads a loader count from the environment digit by digit, with the default as the one fallback.
 */
#include "app/loader_setting.h"

#include <optional>
#include <string>

#include "platform/environment.h"
#include "project/workbook_pipeline.h"

namespace langexport {

int loaderSetting() {
  const std::optional<std::string> written = environmentVariable("LANGEXPORT_LOADERS");
  // Two characters at most keep count within 99, so it can't overflow: "08" gives 8, while "008"
  // and "65" give the default.
  if (!written || written->empty() || written->size() > 2) return defaultLoaderCount();
  int count = 0;
  for (const char c : *written) {
    if (c < '0' || c > '9') return defaultLoaderCount();
    count = count * 10 + (c - '0');
  }
  return count <= kLoaderSettingMost ? count : defaultLoaderCount();
}

}  // namespace langexport
