/*
 * Sorts a file by its leading bytes: fixed signatures first, then blank input and text without
 * markup, and last the encoding named in an XML declaration. Input that no test settles gets the
 * default LooksLikeXml. keptContentBytes also calls isZipArchive, so a change to that test changes
 * the memory count too.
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
    // The blank before the name keeps a longer name ending in "encoding" from matching; testing at
    // == 0 first keeps the index from wrapping below zero.
    if (at == 0 || !isXmlSpace(content[at - 1])) continue;
    std::size_t k = at + kName.size();
    while (k < content.size() && isXmlSpace(content[k])) ++k;
    if (k >= content.size() || content[k] != '=') continue;
    ++k;
    while (k < content.size() && isXmlSpace(content[k])) ++k;
    if (k >= content.size() || (content[k] != '"' && content[k] != '\'')) continue;
    const std::size_t close = content.find(content[k], k + 1);
    if (close == std::string_view::npos) continue;
    value = content.substr(k + 1, close - k - 1);
    return true;
  }
  return false;
}

// No control characters but tabs and line ends: text, not the bytes of a binary format.
bool isText(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Without the unsigned cast, bytes from 0x80 up could be negative and count as control
    // characters, so accented text would fail.
    if ((b < 0x20 && !isXmlSpace(c)) || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool isZipArchive(std::string_view firstBytes) {
  using namespace std::string_view_literals;
  return firstBytes.starts_with("PK\x03\x04"sv) || firstBytes.starts_with("PK\x05\x06"sv);
}

FileFormat fileFormat(std::string_view firstBytes) {
  using namespace std::string_view_literals;
  const std::string_view s = firstBytes.substr(0, kFileFormatPrefix);
  if (isZipArchive(s)) return {FileKind::ZipArchive, {}};
  if (s.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return {FileKind::OleCompoundFile, {}};
  // The sv suffix keeps the zero bytes inside these literals; as plain C strings they would end at
  // the first one.
  if (s.starts_with("\xFF\xFE"sv) || s.starts_with("\xFE\xFF"sv) || s.starts_with("<\0?\0"sv) ||
      s.starts_with("\0<\0?"sv))
    return {FileKind::Utf16Text, {}};
  std::size_t at = s.starts_with("\xEF\xBB\xBF"sv) ? 3 : 0;
  while (at < s.size() && isXmlSpace(s[at])) ++at;
  const std::string_view rest = s.substr(at);
  // Compared with the whole input, not the prefix: 1024 blanks with more bytes after them are not
  // Empty.
  if (rest.empty() && at == firstBytes.size()) return {FileKind::Empty, {}};
  // Markup begins with '<'; text that begins otherwise is no XML at all.
  if (!rest.empty() && rest[0] != '<' && isText(rest)) return {FileKind::PlainText, {}};
  // The blank at rest[5] rules out longer names such as "<?xml-stylesheet".
  if (!rest.starts_with("<?xml"sv) || rest.size() < 6 || !isXmlSpace(rest[5])) return {};
  const std::size_t end = rest.find("?>"sv);
  if (end == std::string_view::npos) return {};
  std::string_view encoding;
  // The substring starts at 5 to include the blank that declaredEncoding needs before a name.
  if (!declaredEncoding(rest.substr(5, end - 5), encoding) || isUtf8Name(encoding)) return {};
  return {FileKind::OtherEncoding, std::string(encoding)};
}

}  // namespace langexport
