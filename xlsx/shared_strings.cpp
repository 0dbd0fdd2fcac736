#include "xlsx/shared_strings.h"

#include <string>

#include "xlsx/cell_text.h"
#include "xlsx/part_xml.h"
#include "xml/reader.h"

namespace langexport {

DecodeFailure readSharedStrings(std::string_view part, std::string_view bytes, Workbook& book,
                                std::vector<std::string_view>& out) {
  out.clear();
  XmlReader xml;
  xml.start(bytes, false);
  xml.setWantText(true);
  std::string text;
  std::size_t itemDepth = 0;      // depth of the open <si>, 0 outside one
  std::size_t phoneticDepth = 0;  // depth of the open <rPh>, 0 outside one
  std::size_t textDepth = 0;      // depth of the open <t> whose text counts, 0 outside one
  for (;;) {
    switch (xml.next()) {
      case XmlEvent::StartTag: {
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
