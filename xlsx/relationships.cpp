/*
 * Finds the relationships part that belongs to a part and reads its entries into a list.
 * readRelationships walks the XML events and passes each internal target through resolveTarget, so
 * that it becomes a name in the archive. External targets stay as written.
 */
#include "xlsx/relationships.h"

#include "xlsx/part_xml.h"
#include "xml/reader.h"

namespace langexport {

std::string relationshipsPathOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : part.substr(0, slash + 1);
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

std::string resolveTarget(std::string_view source, std::string_view target) {
  std::string written(target);
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  std::string path;
  if (!written.starts_with('/')) {
    const std::size_t slash = source.rfind('/');
    if (slash != std::string_view::npos) path.assign(source.substr(0, slash + 1));
  }
  path += written;
  // Steps: "." stays, ".." drops the step before it, empty steps vanish.
  std::vector<std::string_view> steps;
  const std::string_view whole(path);
  // From "xl/workbook.xml", the target "../docProps/./app.xml" gives the path
  // "xl/../docProps/./app.xml": "xl" is pushed, then dropped by "..", and "docProps/app.xml" is
  // left. The steps are views into path, which must not change until they are joined.
  for (std::size_t at = 0; at <= whole.size();) {
    std::size_t end = whole.find('/', at);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view step = whole.substr(at, end - at);
    if (step == "..") {
      // A ".." with no step left is ignored, so a target cannot climb above the archive's root.
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = end + 1;
  }
  std::string resolved;
  for (const std::string_view step : steps) {
    if (!resolved.empty()) resolved += '/';
    resolved += step;
  }
  return resolved;
}

bool relationshipIs(const Relationship& relationship, std::string_view kind) {
  const std::string_view type = relationship.type;
  const std::size_t slash = type.rfind('/');
  // A type without a '/' is compared whole.
  return type.substr(slash == std::string_view::npos ? 0 : slash + 1) == kind;
}

DecodeFailure readRelationships(std::string_view part, std::string_view bytes, std::string_view source,
                                std::vector<Relationship>& out) {
  out.clear();
  XmlReader xml;
  xml.start(bytes, false);
  std::string scratch;
  for (;;) {
    switch (xml.next()) {
      case XmlEvent::StartTag:
        // Only direct children of the root count. Each value is copied or compared before the next
        // partAttribute call, because they share scratch.
        if (xml.depth() == 2 && hasLocalName(xml.name(), "Relationship")) {
          Relationship relationship;
          relationship.id = partAttribute(xml, "Id", scratch);
          relationship.type = partAttribute(xml, "Type", scratch);
          relationship.external = partAttribute(xml, "TargetMode", scratch) == "External";
          const std::string target(partAttribute(xml, "Target", scratch));
          relationship.target = relationship.external ? target : resolveTarget(source, target);
          out.push_back(std::move(relationship));
        }
        break;
      case XmlEvent::EndTag:
      case XmlEvent::Text:
        break;
      case XmlEvent::End:
        return {};
      case XmlEvent::Failed:
        // Entries read before the failure stay in out.
        return partXmlFailure(part, xml);
    }
  }
}

}  // namespace langexport
