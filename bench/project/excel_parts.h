#pragma once
// The parts every workbook shares as Excel saves it: the prologue up to the end of
// Styles, the options block that closes a worksheet, and the closing tag.
#include <string_view>

#include "out_file.h"
#include "rng.h"

namespace genproject {

void writePrologue(OutFile& o, Rng& r, std::string_view author);
// `frozenRows` > 0 freezes the title rows, as designers do on data sheets.
void writeWorksheetOptions(OutFile& o, Rng& r, bool selected, int frozenRows);
void writeEpilogue(OutFile& o);

}  // namespace genproject
