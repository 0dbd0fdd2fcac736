#pragma once
// The document type declaration ahead of the root: read and checked against the XML 1.0
// grammar (internal subset included), never interpreted. Nothing it declares is used.
#include <cstddef>

#include "xml/reader_state.h"

namespace langexport {

// Reads the declaration at input[i..] == "<!DOCTYPE"; on success the reader's pos is past it.
bool readDoctype(XmlReaderState& r, std::size_t i);

}  // namespace langexport
