#include "xlsx/shared_strings.h"

#include <string>
#include <utility>

#include "xlsx/cell_text.h"
#include "xlsx/part_xml.h"
#include "simd/scan.h"
#include "xml/chars.h"
#include "xml/reader.h"

namespace langexport {

namespace {

// The character a predefined entity reference at `at` ("&amp;") stands for, and its length;
// 0 for any other reference, which the event loop reads.
std::size_t predefinedEntity(std::string_view bytes, std::size_t at, char& c) {
  using namespace std::string_view_literals;
  constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;"sv, '&'}, {"&lt;"sv, '<'}, {"&gt;"sv, '>'}, {"&quot;"sv, '"'}, {"&apos;"sv, '\''}};
  const std::string_view rest = bytes.substr(at);
  for (const auto& [name, stands] : kEntities) {
    if (rest.starts_with(name)) {
      c = stands;
      return name.size();
    }
  }
  return 0;
}

}  // namespace

bool readPlainItem(std::string_view bytes, std::size_t at, std::string& gathered, std::string_view& text,
                   std::size_t& end) {
  using namespace std::string_view_literals;
  // Excel writes nearly every item so; spaces kept when the text starts or ends with one.
  constexpr std::string_view kOpen = "<si><t>"sv, kOpenKept = "<si><t xml:space=\"preserve\">"sv;
  constexpr std::string_view kClose = "</t></si>"sv;
  const std::string_view rest = bytes.substr(at);
  std::size_t start = 0;
  if (rest.starts_with(kOpen)) {
    start = at + kOpen.size();
  } else if (rest.starts_with(kOpenKept)) {
    start = at + kOpenKept.size();
  } else {
    return false;
  }
  // The bytes the event loop would take as one Text event: characters XML allows, and the
  // predefined references (then the text is gathered). Anything else is left to it.
  const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
  bool gathering = false;
  std::size_t piece = start;
  std::size_t i = start;
  for (;;) {
    // Texts run long (much of them CJK): the wide scan, tabs and line feeds passed here.
    i = textStopWide(bytes.data(), i, bytes.size());
    if (i >= bytes.size()) return false;
    const unsigned char b = base[i];
    if (b == '\t' || b == '\n') {
      ++i;
    } else if (b >= 0x80) {
      char32_t c = 0;
      const std::size_t length = readUtf8(base + i, base + bytes.size(), c);
      if (length == 0 || !isXmlChar(c)) return false;
      i += length;
    } else if (b == '&') {
      char c = 0;
      const std::size_t length = predefinedEntity(bytes, i, c);
      if (length == 0) return false;
      if (!gathering) gathered.clear();
      gathering = true;
      gathered.append(bytes.substr(piece, i - piece)).push_back(c);
      i += length;
      piece = i;
    } else {
      break;
    }
  }
  if (!bytes.substr(i).starts_with(kClose)) return false;
  if (gathering) {
    gathered.append(bytes.substr(piece, i - piece));
    text = gathered;
  } else {
    text = bytes.substr(start, i - start);
  }
  end = i + kClose.size();
  return true;
}

DecodeFailure readSharedStrings(std::string_view part, std::string_view bytes, Workbook& book,
                                std::vector<std::string_view>& out, bool quickItems) {
  out.clear();
  XmlReader xml;
  xml.start(bytes, quickItems);  // rich items repeat their runs' property tags
  xml.setWantText(true);
  std::string text;
  std::size_t itemDepth = 0;      // depth of the open <si>, 0 outside one
  std::size_t phoneticDepth = 0;  // depth of the open <rPh>, 0 outside one
  std::size_t textDepth = 0;      // depth of the open <t> whose text counts, 0 outside one
  std::size_t openElements = 0;
  for (;;) {
    // Right inside the root, items written the plain way are read whole, one after another.
    if (quickItems && openElements == 1 && xml.ready()) {
      std::size_t at = xml.pos();
      std::string_view plain;
      while (readPlainItem(bytes, at, text, plain, at)) {
        if (!mayHoldCharEscape(plain)) {
          out.push_back(plain.data() == text.data() ? keepText(book, plain) : plain);
          continue;
        }
        if (plain.data() != text.data()) text.assign(plain);
        decodeCharEscapes(text);
        out.push_back(keepText(book, text));
      }
      xml.resumeAt(at);
    }
    switch (xml.next()) {
      case XmlEvent::StartTag: {
        openElements = xml.depth();
        const std::string_view name = xml.name();
        if (xml.depth() == 2 && hasLocalName(name, "si")) {
          itemDepth = 2;
          text.clear();
        } else if (itemDepth != 0 && phoneticDepth == 0 && hasLocalName(name, "rPh")) {
          phoneticDepth = xml.depth();
        } else if (itemDepth != 0 && phoneticDepth == 0 && textDepth == 0 && hasLocalName(name, "t")) {
          textDepth = xml.depth();
        }
        break;
      }
      case XmlEvent::Text:
        if (textDepth != 0) appendEventText(xml, text);
        break;
      case XmlEvent::EndTag:
        openElements = xml.depth() - 1;
        if (xml.depth() == textDepth) {
          textDepth = 0;
        } else if (xml.depth() == phoneticDepth) {
          phoneticDepth = 0;
        } else if (xml.depth() == itemDepth) {
          itemDepth = 0;
          if (mayHoldCharEscape(text)) decodeCharEscapes(text);
          out.push_back(keepText(book, text));
        }
        break;
      case XmlEvent::End:
        return {};
      case XmlEvent::Failed:
        return partXmlFailure(part, xml);
    }
  }
}

}  // namespace langexport
