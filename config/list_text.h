#pragma once
// The workbook list's bytes as the UTF-8 text its lines are read from, whatever Notepad saved:
// a UTF-8 byte order mark is dropped, UTF-16 with its mark ("Unicode") is converted; any other
// text that is not UTF-8 is named, with its first bad line and the encoding it most likely is.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

struct ListText {
  std::string converted;  // the text, when it had to be converted (UTF-16)
  std::string_view text;  // the list as UTF-8: into the bytes given, or into `converted`
  std::size_t badLine = 0;         // the first line that is not UTF-8 (1-based); 0 when none
  std::string_view likelyEncoding;  // of such a list: "GBK", or "an 8-bit code page"
};

// Reads `bytes` as the list's text. A ListText holding a view into `converted` must not be
// copied: use it where it was made. `bytes` must outlive it.
void decodeListText(std::string_view bytes, ListText& out);

// What is wrong with a list whose text is not UTF-8: "line 3 is not UTF-8 text (it looks like GBK)".
std::string notUtf8Text(const ListText& list);

}  // namespace langexport
