/*
 * Looks beside a workbook for a file with the same stem, another workbook extension and the other
 * format, and words the finding about it. The format comes from the bytes, so a zip saved under an
 * .xml name still counts as a zip. workbookTwinText is the outer step: it calls workbookTwin,
 * compares the two write times it brings back and hands both to the message as local minutes. Any
 * failure to read a candidate only drops that candidate.
 */
#include "check/workbook_twins.h"

#include <array>
#include <cstdio>

#include "check/messages.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/read_buffer.h"
#include "workbook/file_format.h"

namespace langexport {
namespace {

enum class Format { Other, Xml, Zip };

// XML by its first byte after a UTF-8 mark and blanks; a zip by its signature.
Format formatOf(std::string_view bytes) {
  const FileFormat format = fileFormat(bytes);
  if (format.kind == FileKind::ZipArchive) return Format::Zip;
  if (format.kind != FileKind::LooksLikeXml) return Format::Other;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  // Looking like XML is not enough: text that is all blanks, or starts with something other than
  // '<', counts as Other and can neither have a twin nor be one.
  return first != std::string_view::npos && bytes[first] == '<' ? Format::Xml : Format::Other;
}

// `lowerSuffix` must already be lower case, since only the text's A-Z are folded.
bool endsWithFolded(std::string_view text, std::string_view lowerSuffix) {
  if (text.size() < lowerSuffix.size()) return false;
  const std::string_view end = text.substr(text.size() - lowerSuffix.size());
  for (std::size_t k = 0; k < end.size(); ++k) {
    const char c = end[k] >= 'A' && end[k] <= 'Z' ? static_cast<char>(end[k] - 'A' + 'a') : end[k];
    if (c != lowerSuffix[k]) return false;
  }
  return true;
}

constexpr std::array<std::string_view, 3> kWorkbookExtensions = {".xml", ".xlsx", ".xlsm"};

}  // namespace

std::optional<WorkbookTwin> workbookTwin(const std::string& path, std::string_view bytes) {
  const Format own = formatOf(bytes);
  if (own == Format::Other) return std::nullopt;
  std::string_view stem;
  for (const std::string_view extension : kWorkbookExtensions) {
    // "data/Item.XLSX" gives the stem "data/Item"; the candidates then carry the lower-case
    // extensions.
    if (endsWithFolded(path, extension)) stem = std::string_view(path).substr(0, path.size() - extension.size());
  }
  // Empty when no extension matched or the path is nothing but one; a '/' at the end means a name
  // like "data/.xml", which has no stem to share.
  if (stem.empty() || stem.back() == '/') return std::nullopt;
  FileIdentity ownIdentity;
  const bool ownKnown = fileIdentity(path, ownIdentity).ok();
  for (const std::string_view extension : kWorkbookExtensions) {
    std::string candidate(stem);
    candidate += extension;
    if (candidate == path) continue;
    WorkbookTwin twin;
    FileIdentity identity;
    // Where names are compared without case, the candidate may be the file itself.
    if (!lastWriteTime(candidate, twin.twinTime).ok() || !fileIdentity(candidate, identity).ok()) continue;
    // For "Item.XML" the candidate "Item.xml" passes the text comparison above, yet may open the
    // very same file; the identity tells.
    if (ownKnown && identity == ownIdentity) continue;
    ReadBuffer read;
    if (!readWholeFile(candidate, read).ok()) continue;
    const Format other = formatOf(read.bytes());
    if (other == Format::Other || other == own) continue;
    // With no time for the read file both times become equal, so the ages come out as Alike
    // instead of far apart.
    if (!lastWriteTime(path, twin.readTime).ok()) twin.readTime = twin.twinTime;
    twin.path = std::move(candidate);
    return twin;
  }
  return std::nullopt;
}

std::string localMinuteText(std::int64_t unixSeconds) {
  const LocalTime t = localTimeAt(unixSeconds);
  char text[40];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return std::string(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::optional<std::string> workbookTwinText(MessageLanguage language, const std::string& path, std::string_view bytes,
                                            bool mappingWorkbook) {
  const std::optional<WorkbookTwin> twin = workbookTwin(path, bytes);
  if (!twin) return std::nullopt;
  const std::int64_t apart = twin->twinTime - twin->readTime;
  // The bounds are strict: 2 seconds apart either way is still Alike, 3 makes the twin newer, -3
  // the read file.
  const TwinAge age = apart > kTwinTimesAlikeSeconds    ? TwinAge::TwinNewer
                      : apart < -kTwinTimesAlikeSeconds ? TwinAge::ReadNewer
                                                        : TwinAge::Alike;
  return workbookTwinMessage(language, path, twin->path, mappingWorkbook, age, localMinuteText(twin->readTime),
                             localMinuteText(twin->twinTime));
}

}  // namespace langexport
