/*
 * Turns files into decoded workbooks and each failure into a Problem the caller can report. The
 * mapping table built from the first workbook steers the rest: it decides which workbooks are
 * selected and which of their sheets keep rows. Reading and decoding run inside runsWithinMemory,
 * so a failed allocation there becomes a read failure instead of ending the run. Buffer and
 * workbook are passed in by the caller and dropped together, since the decoded texts point into
 * the buffer.
 */
#include "project/load_project.h"

#include "config/paths.h"
#include "rules/workbook_list.h"
#include "project/decode_by_content.h"
#include "project/decode_report.h"
#include "project/out_of_memory.h"
#include "platform/files.h"

namespace langexport {

std::string mappingWorkbookPath() {
  FileIdentity identity;
  const std::string xml(kMappingWorkbookPath);
  // A path counts as present when fileIdentity succeeds, so with both files there the .xlsx is
  // never looked at.
  if (fileIdentity(xml, identity).ok()) return xml;
  const std::string xlsx(kMappingWorkbookXlsxPath);
  if (fileIdentity(xlsx, identity).ok()) return xlsx;
  return xml;  // neither: the report names the one that is looked for first
}

std::optional<Problem> loadMappingWorkbook(ReadBuffer& buffer, Workbook& book, DecodeFailure& decoded) {
  const std::string path = mappingWorkbookPath();
  Status read;
  const bool fitted = runsWithinMemory([&] {
    read = readWholeFile(path, buffer);
    if (read.ok()) decoded = decodeByContent(buffer.bytes(), book);
  });
  // Returns before `read` is looked at: it may well be ok when it was the decoding that ran out.
  if (!fitted) {
    buffer = ReadBuffer{};
    book = Workbook{};
    decoded = DecodeFailure{};
    return Problem{ProblemKind::MappingWorkbookUnreadable, path, notEnoughMemoryToRead(path)};
  }
  if (!read.ok()) return Problem{ProblemKind::MappingWorkbookUnreadable, path, read.error};
  if (!decoded.ok()) {
    return Problem{ProblemKind::MappingWorkbookUndecodable, path, decodeReport(buffer.bytes(), decoded)};
  }
  if (book.sheets.empty()) return Problem{ProblemKind::MappingWorkbookEmpty, path, ""};
  return std::nullopt;
}

MappingTable loadMappings(const Workbook& book, std::vector<Problem>& problems) {
  std::vector<std::int64_t> shortRows;
  MappingTable mappings = buildMappingTable(book, shortRows);
  for (const std::int64_t row : shortRows) {
    // One problem a row: short rows 3 and 7 add two, with the texts "3" and "7".
    problems.push_back(Problem{ProblemKind::ShortMappingRow, mappingWorkbookPath(), std::to_string(row)});
  }
  return mappings;
}

std::optional<Problem> loadSelection(const MappingTable& mappings, ReadBuffer& buffer, ListText& list,
                                     std::set<std::string>& selected) {
  const Status listed = selectWorkbooks(mappings, buffer, list, selected);
  const std::string path(kWorkbookListPath);
  if (!listed.ok()) return Problem{ProblemKind::WorkbookListUnreadable, path, listed.error};
  // A `badLine` of 0 means that no line was bad.
  if (list.badLine != 0) {
    return Problem{ProblemKind::WorkbookListNotUtf8, path, notUtf8Text(list)};
  }
  return std::nullopt;
}

std::string workbookPath(std::string_view name) { return std::string(kDesignDir).append(name); }

WorkbookLoad loadWorkbook(std::string_view name, const MappingTable& mappings, ReadBuffer& buffer, Workbook& book,
                          const DecodeOptions& options) {
  WorkbookLoad load = readWorkbookFile(name, buffer, book);
  decodeWorkbookFile(load, mappings, buffer, book, options);
  return load;
}

WorkbookLoad readWorkbookFile(std::string_view name, ReadBuffer& buffer, Workbook& book) {
  WorkbookLoad load;
  // Set before the read, because dropForLackOfMemory builds its failure text from it.
  load.path = workbookPath(name);
  if (!runsWithinMemory([&] { load.read = readWholeFile(load.path, buffer); })) {
    dropForLackOfMemory(load, buffer, book);
  }
  return load;
}

void decodeWorkbookFile(WorkbookLoad& load, const MappingTable& mappings, ReadBuffer& buffer, Workbook& book,
                        const DecodeOptions& options) {
  if (load.outOfMemory) return;  // dropped while reading: nothing to decode
  // The report is built in here too, so running out while wording a failure also drops the
  // workbook. A failed read does not stop the decoding; only `outOfMemory` does.
  const bool fitted = runsWithinMemory([&] {
    // Sheets that no mapping names are still checked but keep no rows.
    const SheetFilter keep = [&mappings](std::string_view sheet) { return mappings.find(sheet) != mappings.end(); };
    load.decoded = decodeByContent(buffer.bytes(), book, keep, options);
    if (!load.decoded.ok()) load.decodeText = decodeReport(buffer.bytes(), load.decoded);
  });
  if (!fitted) dropForLackOfMemory(load, buffer, book);
}

void dropForLackOfMemory(WorkbookLoad& load, ReadBuffer& buffer, Workbook& book) {
  buffer = ReadBuffer{};
  book = Workbook{};
  load.decoded = DecodeFailure{};
  load.decodeText.clear();
  // Replaces even a read that succeeded, so that workbookProblem reports the workbook as
  // unreadable.
  load.read = Status::failure(notEnoughMemoryToRead(load.path));
  load.outOfMemory = true;
}

std::optional<Problem> workbookProblem(const WorkbookLoad& load) {
  // Looked at first, since both can have failed: decoding runs on whatever a failed read left in
  // the buffer.
  if (!load.read.ok()) return Problem{ProblemKind::WorkbookUnreadable, load.path, load.read.error};
  if (!load.decoded.ok()) return Problem{ProblemKind::WorkbookUndecodable, load.path, load.decodeText};
  return std::nullopt;
}

}  // namespace langexport
