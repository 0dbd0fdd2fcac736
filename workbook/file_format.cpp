/*
 * Sorts a file by its first bytes. Fixed signatures are compared first; when none matches, an XML
 * declaration is looked for and the encoding it names is read. The default FileFormat comes back
 * both for a UTF-8 declaration and for anything unrecognised, so it does not prove that the input
 * is XML.
 */
#include "workbook/file_format.h"

#include <string>

namespace langexport {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isUtf8Name(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "utf-8";
}

// The value of encoding="..." (either quote, blanks allowed around '=') inside the
// declaration's content; false when it has none.
bool declaredEncoding(std::string_view content, std::string_view& value) {
  static constexpr std::string_view kName = "encoding";
  for (std::size_t at = content.find(kName); at != std::string_view::npos; at = content.find(kName, at + 1)) {
    // The name must follow a blank, so the tail of a longer word is passed over.
    if (at == 0 || !isXmlSpace(content[at - 1])) continue;
    std::size_t k = at + kName.size();
    while (k < content.size() && isXmlSpace(content[k])) ++k;
    if (k >= content.size() || content[k] != '=') continue;
    ++k;
    while (k < content.size() && isXmlSpace(content[k])) ++k;
    if (k >= content.size() || (content[k] != '"' && content[k] != '\'')) continue;
    const std::size_t close = content.find(content[k], k + 1);
    if (close == std::string_view::npos) continue;
    // For ` encoding="latin1"`, at is 1, k is 10 and close is 17, giving the 6 characters from 11.
    value = content.substr(k + 1, close - k - 1);
    return true;
  }
  return false;
}

}  // namespace

FileFormat fileFormat(std::string_view firstBytes) {
  using namespace std::string_view_literals;
  const std::string_view s = firstBytes.substr(0, kFileFormatPrefix);
  if (s.starts_with("PK\x03\x04"sv) || s.starts_with("PK\x05\x06"sv)) return {FileKind::ZipArchive, {}};
  if (s.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return {FileKind::OleCompoundFile, {}};
  // The sv suffix keeps the zero bytes; as a C string the third pattern would be just "<".
  if (s.starts_with("\xFF\xFE"sv) || s.starts_with("\xFE\xFF"sv) || s.starts_with("<\0?\0"sv) ||
      s.starts_with("\0<\0?"sv))
    return {FileKind::Utf16Text, {}};
  std::size_t at = s.starts_with("\xEF\xBB\xBF"sv) ? 3 : 0;
  while (at < s.size() && isXmlSpace(s[at])) ++at;
  const std::string_view rest = s.substr(at);
  // The size test guards rest[5], and the blank rules out names such as "<?xml-stylesheet".
  if (!rest.starts_with("<?xml"sv) || rest.size() < 6 || !isXmlSpace(rest[5])) return {};
  const std::size_t end = rest.find("?>"sv);
  if (end == std::string_view::npos) return {};
  std::string_view encoding;
  // Starting at 5 keeps the blank that declaredEncoding needs before the name.
  if (!declaredEncoding(rest.substr(5, end - 5), encoding) || isUtf8Name(encoding)) return {};
  return {FileKind::OtherEncoding, std::string(encoding)};
}

}  // namespace langexport
