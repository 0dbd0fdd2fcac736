#pragma once
// The check: reads a project as the export run reads it (the mapping workbook, the workbook
// list, the selected workbooks; the same decoding and column rules) and finds the design-data
// mistakes that the export passes over without a word. It writes nothing.
#include <functional>
#include <string_view>

#include "check/coverage.h"
#include "check/finding.h"
#include "check/messages.h"
#include "project/workbook_pipeline.h"

namespace langexport {

// Where the check's findings go, one at a time, in the order found.
using FindingSink = std::function<void(const Finding&)>;

// What a caller asks of the check beyond its findings.
struct CheckOptions {
  // Each finding at a cell or row of an XML Spreadsheet 2003 workbook carries the XML line
  // of its `<Cell>` or `<Row>` (Finding::xmlLine), for the forms that show lines.
  bool cellLines = false;
  // Called with each workbook's path as the check reads it (the mapping workbook, then the
  // selected ones in list order), unless empty.
  std::function<void(std::string_view file)> workbookChecked;
  // How many threads load workbooks ahead (project/workbook_pipeline.h; 0: one by one).
  int loaders = defaultLoaderCount();
};

// Calls `sink` with every finding for the project in the working folder as it is found, in
// the order the run meets them; duplicate keys last, as they are known only once every
// workbook was read. Findings are not kept: what the check holds at once is the run's
// workbooks in flight, the duplicate-key index (8 bytes a data row) and, at the end, the
// candidates for duplicate keys and the first row of each of their keys, whatever the number
// of findings. `loaders` workbooks are loaded at once (workbook_pipeline.h); the findings are
// the same whatever their number.
// Then `coverage` is called with each language group's coverage, in the order the groups
// were met.
void checkProject(MessageLanguage language, const FindingSink& sink, const CoverageSink& coverage = {},
                  CheckOptions options = {});

}  // namespace langexport
