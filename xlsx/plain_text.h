#pragma once
// Text content of a part read without the event loop, as a Text event of the event loop gives
// it: the one rule the plain string items (shared_strings) and the quick rows' inline texts
// (quick_row) share, so the two paths can only agree.
#include <cstddef>
#include <string>
#include <string_view>

namespace langexport {

// The text from `i` to the '<' that ends it: characters XML allows (UTF-8 of any script,
// tabs and line feeds), the predefined references (`&amp;` …) and character references of up
// to six digits (`&#25991;`, `&#x4E2D;`) to characters XML allows. The text before each
// reference goes to `gathered` with what the reference stands for (`referenced` then set), and
// `piece` is where the text since the last one starts; `i` ends on the '<'. False for anything
// else (a carriage return, a ']', another reference, a byte that is no character), which the
// event loop reads.
bool scanPlainText(std::string_view bytes, std::size_t& i, std::string& gathered, std::size_t& piece, bool& referenced);

// The same for a text that starts at `from` and whose bytes before `i` are known to be
// printable ASCII other than '&' and '<': read to its '<', which `i` ends on. When it holds a
// reference, its whole text with the references resolved is appended to `resolved` and
// `referenced` set; else the text is bytes [from, i). False as scanPlainText.
bool finishPlainText(std::string_view bytes, std::size_t from, std::size_t& i, std::string& resolved, bool& referenced);

}  // namespace langexport
