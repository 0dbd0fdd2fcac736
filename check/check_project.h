#pragma once
// The check: reads a project as the export run reads it (the mapping workbook, the workbook
// list, the selected workbooks; the same decoding and column rules) and finds the design-data
// mistakes that the export passes over without a word. It writes nothing.
#include <vector>

#include "check/finding.h"
#include "check/messages.h"

namespace langexport {

// Every finding for the project in the working folder, in the order the run meets them;
// duplicate keys last, as they are known only once every workbook was read.
std::vector<Finding> checkProject(MessageLanguage language);

}  // namespace langexport
