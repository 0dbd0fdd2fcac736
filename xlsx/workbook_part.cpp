/*
 * Walks the workbook part once, event by event, and collects its sheets in document order together
 * with the date system flag. Elements count only at their expected depth, so a `sheet` tag
 * elsewhere is passed over. A read error ends the walk with a failure, and `out` then holds what
 * was read up to there.
 */
#include "xlsx/workbook_part.h"

#include "xlsx/part_xml.h"
#include "xml/reader.h"

namespace langexport {
namespace {

// The sheet's relationship id: the "id" attribute in the relationships namespace, which is
// written with a prefix (unprefixed, "id" would be an attribute of the sheet itself).
std::string_view relationshipIdOf(const XmlReader& xml, std::string& scratch) {
  for (const XmlAttribute& a : xml.attributes()) {
    if (!hasLocalName(a.name, "id") || a.name == "id") continue;
    if (a.plain) return a.raw;
    resolveXmlText(scratch, a.raw, false);
    // This view lasts only until `scratch` is written again, so the caller copies it at once.
    return scratch;
  }
  return {};
}

}  // namespace

DecodeFailure readWorkbookSheets(std::string_view part, std::string_view bytes, WorkbookSheets& out) {
  out = WorkbookSheets{};
  XmlReader xml;
  xml.start(bytes, false);
  std::string scratch;
  std::size_t sheetsDepth = 0;
  for (;;) {
    // Taken before `next()` moves on, so for a start tag it is where the tag begins.
    const std::size_t at = xml.pos();
    switch (xml.next()) {
      case XmlEvent::StartTag: {
        const std::string_view name = xml.name();
        if (xml.depth() == 2 && hasLocalName(name, "workbookPr")) {
          const std::string_view value = partAttribute(xml, "date1904", scratch);
          out.date1904 = value == "1" || value == "true";
        } else if (xml.depth() == 2 && hasLocalName(name, "sheets")) {
          sheetsDepth = 2;
        } else if (sheetsDepth != 0 && xml.depth() == 3 && hasLocalName(name, "sheet")) {
          SheetEntry entry;
          entry.name = partAttribute(xml, "name", scratch);
          entry.relationshipId = relationshipIdOf(xml, scratch);
          entry.offset = at;
          out.sheets.push_back(std::move(entry));
        }
        break;
      }
      case XmlEvent::EndTag:
        // Depths start at 1, so a `sheetsDepth` of 0 matches no end tag.
        if (xml.depth() == sheetsDepth) sheetsDepth = 0;
        break;
      case XmlEvent::Text:
        break;
      case XmlEvent::End:
        return {};
      case XmlEvent::Failed:
        return partXmlFailure(part, xml);
    }
  }
}

}  // namespace langexport
