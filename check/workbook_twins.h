#pragma once
// A workbook's twin: a file beside it whose name differs only in the extension (.xml, .xlsx,
// .xlsm) and whose bytes are the other format, as "Save As" leaves the old file behind. Only
// one of the two is read, so the other's edits never reach the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/language.h"

namespace langexport {

struct WorkbookTwin {
  std::string path;            // the twin's path, as the read file's is written
  std::int64_t readTime = 0;   // last writes, seconds since 1970-01-01 UTC
  std::int64_t twinTime = 0;
};

// The twin of the workbook at `path` whose bytes (as read) are `bytes`; nothing when no file
// beside it is one. Each candidate is read whole, only when it exists.
std::optional<WorkbookTwin> workbookTwin(const std::string& path, std::string_view bytes);

// Last writes closer than this are taken as one time: a checkout or a copy sets both.
inline constexpr std::int64_t kTwinTimesAlikeSeconds = 2;

// A time as the designer's clock shows it: "2027-01-04 10:05", in local time.
std::string localMinuteText(std::int64_t unixSeconds);

// The twin finding's message for the workbook at `path` (the mapping workbook when
// `mappingWorkbook`), when it has a twin.
std::optional<std::string> workbookTwinText(MessageLanguage language, const std::string& path, std::string_view bytes,
                                            bool mappingWorkbook);

}  // namespace langexport
