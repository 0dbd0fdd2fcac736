#pragma once
// A part's relationships (the "_rels/<name>.rels" beside it): which parts it points to, and
// the rule that turns a written target into a part name.
#include <string>
#include <string_view>
#include <vector>

#include "workbook/decode_workbook.h"

namespace langexport {

struct Relationship {
  std::string id;
  std::string type;    // the full type; compare its last segment (relationshipIs)
  std::string target;  // resolved: a part name in the archive, no leading '/'
  bool external = false;
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relationshipsPathOf(std::string_view part);

// The part name a target written in `source`'s relationships names: relative to the source's
// folder, or from the archive's root when it starts with '/'; '\' read as '/', "." and ".."
// steps resolved.
std::string resolveTarget(std::string_view source, std::string_view target);

// Whether the type's last segment is `kind` ("worksheet", "sharedStrings", ...); the
// transitional and the Strict types differ only before it.
bool relationshipIs(const Relationship& relationship, std::string_view kind);

// Reads the relationships part `part` (XML bytes `bytes`) of `source` into `out`.
DecodeFailure readRelationships(std::string_view part, std::string_view bytes, std::string_view source,
                                std::vector<Relationship>& out);

}  // namespace langexport
