#pragma once
// Loading what a run reads, in the order it reads it: the mapping workbook and its
// mapping table, the workbook list and the workbooks it selects, then each selected
// workbook. The export run and the check both load through these, so they read the
// same things by the same rules.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/list_text.h"
#include "rules/mapping_table.h"
#include "platform/read_buffer.h"
#include "platform/status.h"
#include "rules/problem.h"
#include "workbook/decode_workbook.h"
#include "workbook/workbook.h"

namespace langexport {

// The mapping workbook's path: language.xml, or language.xlsx beside it when language.xml
// does not exist but that does. Asks the file system each time.
std::string mappingWorkbookPath();

// Reads the mapping workbook (mappingWorkbookPath) into `buffer` and decodes it into `book`, whose texts then
// point into `buffer`: keep it unchanged while `book` is used. A problem here ends the run;
// `decoded` tells where a decoding failure stood.
std::optional<Problem> loadMappingWorkbook(ReadBuffer& buffer, Workbook& book, DecodeFailure& decoded);

// The mapping table of a decoded mapping workbook; each short mapping row with text adds
// a problem. The table owns its texts.
MappingTable loadMappings(const Workbook& book, std::vector<Problem>& problems);

// Reads the workbook list into `buffer` (its previous content is dropped), its text into
// `list`, and adds to `selected` every workbook the mappings need. A list that can't be read,
// or is not UTF-8 text, selects nothing and is a problem.
std::optional<Problem> loadSelection(const MappingTable& mappings, ReadBuffer& buffer, ListText& list,
                                     std::set<std::string>& selected);

// The design-tree path of a selected workbook: "策划脚本/" + name.
std::string workbookPath(std::string_view name);

// How reading and decoding one selected workbook went.
struct WorkbookLoad {
  std::string path;
  Status read;
  DecodeFailure decoded;
  std::string decodeText;  // the failure as the run reports it (decodeReport), when it failed
  bool outOfMemory = false;  // dropped for lack of memory (dropForLackOfMemory); `read` says so
};

// Reads "策划脚本/<name>" into `buffer` and decodes it into `book`, storing rows only for
// the sheets that `mappings` names. After a failure `book` holds what decoded completely;
// a workbook that does not fit in memory is dropped as by dropForLackOfMemory.
WorkbookLoad loadWorkbook(std::string_view name, const MappingTable& mappings, ReadBuffer& buffer, Workbook& book,
                          const DecodeOptions& options = {});

// The two halves of loadWorkbook, for a caller that weighs the bytes read before decoding
// them: reading "策划脚本/<name>" into `buffer`, then decoding what was read into `book`. Each
// drops a workbook that does not fit as loadWorkbook does.
WorkbookLoad readWorkbookFile(std::string_view name, ReadBuffer& buffer, Workbook& book);
void decodeWorkbookFile(WorkbookLoad& load, const MappingTable& mappings, ReadBuffer& buffer, Workbook& book,
                        const DecodeOptions& options = {});

// Empties `buffer` and `book` (their memory given back) and makes `load` a read failure
// "<path>: not enough memory to read it": the workbook is then reported and kept out of the
// tables as an unreadable one.
void dropForLackOfMemory(WorkbookLoad& load, ReadBuffer& buffer, Workbook& book);

// What the run reports for a workbook load: the read failure, else the decode failure
// (after a failed read the decoder saw only a fragment, so one report is enough).
std::optional<Problem> workbookProblem(const WorkbookLoad& load);

}  // namespace langexport
