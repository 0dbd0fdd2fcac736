/*
 * Brings the workbook list to UTF-8, or finds the first line that keeps it from being so. A UTF-16
 * mark is looked for first and leads to a conversion; otherwise the bytes are checked in place and
 * `text` stays a view into them. A bad byte ends the check with `badLine` and a guessed encoding,
 * which notUtf8Text then puts into words.
 */
#include "config/list_text.h"

#include "text/utf8_step.h"

namespace langexport {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD, a last odd byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  // A two-byte unit becomes at most three bytes of UTF-8.
  out.reserve(bytes.size() * 3 / 2);
  const auto unitAt = [&](std::size_t k) {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
    char32_t cp = unitAt(k);
    // The second unit is read only when both its bytes are there, so a high surrogate at the end
    // stays unpaired.
    if (cp >= 0xD800 && cp <= 0xDBFF && k + 3 < bytes.size()) {
      const char32_t low = unitAt(k + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        k += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    appendUtf8(out, cp);
  }
  return out;
}

// Whether every byte above ASCII pairs into a GBK double-byte character.
bool looksLikeGbk(std::string_view bytes) {
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto lead = static_cast<unsigned char>(bytes[k]);
    if (lead < 0x80) continue;
    if (lead == 0x80 || lead == 0xFF || k + 1 == bytes.size()) return false;
    // Steps over the trail byte too, as it may be below 0x80 and must not be taken for a character
    // of its own.
    const auto trail = static_cast<unsigned char>(bytes[++k]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

}  // namespace

void decodeListText(std::string_view bytes, ListText& out) {
  out = ListText{};
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    out.converted = utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    out.text = out.converted;
    return;
  }
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  out.text = bytes;
  std::size_t line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\n') ++line;
    if (byte < 0x80) {
      ++at;
      continue;
    }
    const Utf8Step step = utf8StepAt(bytes, at);
    if (!step.valid) {
      out.badLine = line;
      // The guess weighs the whole text, not just the bad line: one byte anywhere that cannot pair
      // rules GBK out.
      out.likelyEncoding = looksLikeGbk(bytes) ? "GBK" : "an 8-bit code page";
      return;
    }
    at += step.length;
  }
}

std::string notUtf8Text(const ListText& list) {
  return "line " + std::to_string(list.badLine) + " is not UTF-8 text (it looks like " +
         std::string(list.likelyEncoding) + ")";
}

}  // namespace langexport
