#include "xlsx/styles.h"

#include <charconv>
#include <map>
#include <string>

#include "xlsx/part_xml.h"
#include "xml/reader.h"

namespace langexport {
namespace {

bool readNumber(std::string_view text, std::int64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool isBuiltInDateFormat(std::int64_t id) { return isDateFormatCode(builtInFormatCode(id)); }

std::string_view builtInFormatCode(std::int64_t id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?" "?/?" "?";  // split so that no "??/" is read as a trigraph
    case 14: return "mm-dd-yy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mmss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: break;
  }
  // The dates and times a Chinese Excel writes by number alone.
  if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return "yyyy/m/d";
  return {};
}

DecodeFailure readDateStyles(std::string_view part, std::string_view bytes, DateStyles& out) {
  out.isDate.clear();
  out.formatCodes.clear();
  out.keptFormats.clear();
  out.shownAs.clear();
  std::map<std::int64_t, std::string> written;  // numFmtId -> its code, for formats the part writes
  std::vector<std::int64_t> xfFormats;
  XmlReader xml;
  xml.start(bytes, false);
  std::string scratch;
  std::size_t cellXfsDepth = 0;
  for (;;) {
    switch (xml.next()) {
      case XmlEvent::StartTag: {
        const std::string_view name = xml.name();
        if (xml.depth() == 3 && hasLocalName(name, "numFmt")) {
          std::int64_t id = 0;
          if (readNumber(partAttribute(xml, "numFmtId", scratch), id)) {
            written[id] = std::string(partAttribute(xml, "formatCode", scratch));
          }
        } else if (xml.depth() == 2 && hasLocalName(name, "cellXfs")) {
          cellXfsDepth = 2;
        } else if (cellXfsDepth != 0 && xml.depth() == 3 && hasLocalName(name, "xf")) {
          std::int64_t id = 0;
          if (!readNumber(partAttribute(xml, "numFmtId", scratch), id)) id = 0;
          xfFormats.push_back(id);
        }
        break;
      }
      case XmlEvent::EndTag:
        if (xml.depth() == cellXfsDepth) cellXfsDepth = 0;
        break;
      case XmlEvent::Text:
        break;
      case XmlEvent::End:
        for (const std::int64_t id : xfFormats) {
          const auto found = written.find(id);
          out.formatCodes.emplace_back(found != written.end() ? std::string_view(found->second) : builtInFormatCode(id));
          out.isDate.push_back(isDateFormatCode(out.formatCodes.back()));
        }
        return {};
      case XmlEvent::Failed:
        return partXmlFailure(part, xml);
    }
  }
}

}  // namespace langexport
