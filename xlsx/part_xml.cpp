/*
 * Turns the XML reader's current event into values, and failures into DecodeFailure. Text goes
 * through the reference resolver only when the reader has not marked it plain. partXmlFailure
 * picks a reason and leaves the line to partFailure; archiveFailure sets no line.
 */
#include "xlsx/part_xml.h"

#include "xml/text.h"

namespace langexport {

std::string_view partAttribute(const XmlReader& xml, std::string_view local, std::string& scratch) {
  for (const XmlAttribute& a : xml.attributes()) {
    if (!hasLocalName(a.name, local)) continue;
    // A plain value is a view into the reader's input and leaves scratch untouched.
    if (a.plain) return a.raw;
    resolveXmlText(scratch, a.raw, false);
    return scratch;
  }
  return {};
}

bool hasAttributeNamed(const XmlReader& xml, std::string_view local) {
  for (const XmlAttribute& a : xml.attributes()) {
    if (hasLocalName(a.name, local)) return true;
  }
  return false;
}

void appendEventText(const XmlReader& xml, std::string& out) {
  if (xml.textPlain()) {
    out.append(xml.text());
    return;
  }
  // In a CDATA section '&' stands for itself, so the call is told which kind of text it gets.
  appendXmlText(out, xml.text(), !xml.textCData());
}

DecodeFailure partFailure(std::string_view part, std::string_view bytes, std::size_t offset, std::string reason,
                          std::int64_t linesBefore) {
  DecodeFailure failure;
  failure.failed = true;
  failure.inArchive = true;
  failure.part = std::string(part);
  // With 120 line feeds dropped and xmlLineAt giving 3 within the window, the line is 123.
  failure.partLine = linesBefore + xmlLineAt(bytes, offset);
  failure.reason = std::move(reason);
  return failure;
}

DecodeFailure partXmlFailure(std::string_view part, const XmlReader& xml, std::int64_t linesBefore) {
  const XmlFailure& x = xml.failure();
  // A part's bytes are whole once its CRC matched, so a part that ends early is malformed.
  std::string reason = x.noElement ? "the part holds no XML element"
                       : x.cutShort ? "the part ends in the middle of its XML" : x.reason;
  return partFailure(part, xml.input(), x.offset, std::move(reason), linesBefore);
}

DecodeFailure archiveFailure(std::string_view part, std::string reason) {
  DecodeFailure failure;
  failure.failed = true;
  failure.inArchive = true;
  failure.part = std::string(part);
  failure.reason = std::move(reason);
  return failure;
}

}  // namespace langexport
