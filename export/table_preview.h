#pragma once
// A look at what an export would write, writing nothing: each table's new text gathers in
// memory beside its old text, which is read whole, once. The same tables, failures and header
// line as the export's, so that what the look shows is what the export would do.
#include <cstdint>
#include <string>

#include "export/csv_table.h"
#include "platform/status.h"
#include "platform/table_file_system.h"

namespace langexport {

// One table's two texts.
struct PreviewedText {
  std::string oldText;  // the old table's bytes, when a regular file stood there
  std::string newText;  // what the export would give the table
};

// Reads the whole file at `path` (`sizeHint` bytes, as last seen) into `out`; failures read
// "open <path>: ..." or "read <path>: ...".
Status readTableText(const TableFileSystem& fs, const std::string& path, std::uint64_t sizeHint, std::string& out);

// Opens the table for one mapping as openTable does, with the same failures, except that
// nothing is opened for writing: the old table is read whole into `text` the first time a
// mapping meets it, and where no table stands, its folder must take a new file. The lines
// then go to `text.newText`; closeTable ends the mapping's use. `text` must outlive that.
Status openPreview(StagedTable& stage, CsvTable& table, PreviewedText& text);

}  // namespace langexport
