#pragma once
// Reading one part of a zipped workbook with the project's XML tokenizer: attribute values,
// text, and a failure that names the part and its line.
#include <cstdint>
#include <string>
#include <string_view>

#include "workbook/decode_workbook.h"
#include "xml/reader.h"

namespace langexport {

// The attribute of the current start tag whose local name is `local` (prefix ignored), its
// references resolved into `scratch` when it has any; empty when absent. Valid until the
// next event or the next use of `scratch`.
std::string_view partAttribute(const XmlReader& xml, std::string_view local, std::string& scratch);

// Whether the current start tag has the attribute at all.
bool hasAttributeNamed(const XmlReader& xml, std::string_view local);

// The current Text event's characters appended to `out`, references resolved.
void appendEventText(const XmlReader& xml, std::string& out);

// A failure in `part` (whose XML is `bytes`, after `linesBefore` line feeds of it that are gone
// when it is read through a window) at byte `offset` of `bytes`, for `reason`.
DecodeFailure partFailure(std::string_view part, std::string_view bytes, std::size_t offset, std::string reason,
                          std::int64_t linesBefore = 0);

// The reader's own failure, as partFailure says it.
DecodeFailure partXmlFailure(std::string_view part, const XmlReader& xml, std::int64_t linesBefore = 0);

// A failure of the archive or of reading a part from it (no line).
DecodeFailure archiveFailure(std::string_view part, std::string reason);

}  // namespace langexport
