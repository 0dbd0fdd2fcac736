/*
 * Gathers the ID, format and parent of each style in one pass over the XML, and resolves
 * inheritance only afterwards, so a style may name a parent that stands later. The resulting map
 * holds views, so both `bytes` and `book` must outlive it. Looking up a style's format then needs
 * that map alone.
 */
#include "workbook/style_formats.h"

#include <string>
#include <vector>

#include "xml/reader.h"

namespace langexport {
namespace {

// Empty when no attribute matches; of several matches the last stands, since the loop runs on.
std::string_view attributeOf(XmlReader& xml, std::string_view local, Workbook& book) {
  std::string_view value;
  for (const XmlAttribute& a : xml.attributes()) {
    if (!hasLocalName(a.name, local)) continue;
    if (a.plain) {
      value = a.raw;
    } else {
      // `resolved` dies with this block, so the view handed back has to be the one keepText gives.
      std::string resolved;
      resolveXmlText(resolved, a.raw, false);
      value = keepText(book, resolved);
    }
  }
  return value;
}

}  // namespace

StyleFormats readStyleFormats(std::string_view bytes, Workbook& book) {
  struct Style {
    std::string_view id;
    std::string_view format;
    std::string_view parent;
  };
  std::vector<Style> styles;
  XmlReader xml;
  xml.start(bytes, false);
  bool inStyles = false;
  for (bool reading = true; reading;) {
    switch (xml.next()) {
      case XmlEvent::StartTag: {
        const std::string_view name = xml.name();
        if (xml.depth() == 2 && hasLocalName(name, "Worksheet")) {
          reading = false;
        } else if (xml.depth() == 2 && hasLocalName(name, "Styles")) {
          inStyles = true;
        } else if (inStyles && xml.depth() == 3 && hasLocalName(name, "Style")) {
          styles.push_back(Style{attributeOf(xml, "ID", book), {}, attributeOf(xml, "Parent", book)});
        } else if (inStyles && xml.depth() == 4 && !styles.empty() && hasLocalName(name, "NumberFormat")) {
          // Stays empty when the element has no Format, and the style then takes its parent's.
          styles.back().format = attributeOf(xml, "Format", book);
        }
        break;
      }
      case XmlEvent::EndTag:
        if (xml.depth() == 2 && hasLocalName(xml.name(), "Styles")) inStyles = false;
        break;
      case XmlEvent::Text:
        break;
      case XmlEvent::End:
      case XmlEvent::Failed:
        // Styles gathered before a failure are still resolved below.
        reading = false;
        break;
    }
  }
  // Points into `styles`, which must not grow from here on.
  std::unordered_map<std::string_view, const Style*> byId;
  for (const Style& style : styles) byId[style.id] = &style;  // the last of an ID stands
  // A style without a format of its own shows numbers as its parent does; a few steps up
  // are enough, and a loop of parents ends.
  constexpr int kParentSteps = 8;
  StyleFormats formats;
  for (const auto& [id, style] : byId) {
    const Style* at = style;
    // If s2 has no format and its Parent s1 has "0.00", one step moves `at` to s1 and s2 is
    // entered with "0.00". An unknown parent makes `at` null, which leaves the style out.
    for (int step = 0; at != nullptr && at->format.empty() && !at->parent.empty() && step < kParentSteps; ++step) {
      const auto parent = byId.find(at->parent);
      at = parent == byId.end() ? nullptr : parent->second;
    }
    if (at != nullptr && !at->format.empty()) formats.emplace(id, StyleFormat{at->format, numberLookOf(at->format)});
  }
  return formats;
}

StyleFormat formatOfStyle(const StyleFormats& styles, std::string_view id) {
  const auto found = styles.find(id);
  return found == styles.end() ? StyleFormat{} : found->second;
}

}  // namespace langexport
