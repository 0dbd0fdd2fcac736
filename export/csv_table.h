#pragma once
// The CSV tables on disk: begun once per run, opened for appending around one
// mapping's rows, written in large pieces, closed.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/status.h"

namespace langexport {

// The tables this run has begun: by `File` text, and by the identity of the file
// each one produced, so that two texts naming one file begin it only once.
struct BegunTables {
  std::set<std::string> texts;
  std::vector<FileIdentity> identities;
};

// One table open for one mapping. Lines gather in `pending` and reach the file in
// large writes; the bytes on disk are those of one write per line.
struct CsvTable {
  AppendFile file;
  std::string pending;
  Status failure;  // the first failed write; later lines are dropped
};

// Lines gathered before a write.
inline constexpr std::size_t kTableWriteBytes = std::size_t{1} << 20;

inline constexpr std::string_view kTableHeader = "Key,Value\n";

// The first time the run meets `File` (as text or as file), writes the table anew
// with the header line alone. Failures here are silent: the open that follows
// reports a table that can't be written.
void beginTableOnce(BegunTables& csvFileMap, const std::string& File);

// Opens the existing table for appending; never creates it. On failure `table`
// stays unopened, and appendLine and closeTable then do nothing.
Status openTableForAppend(const std::string& fileName, CsvTable& table);

// Adds one line's bytes to the table.
void appendLine(CsvTable& table, std::string_view line);

// Where the next line's bytes go when the table takes lines (open, no failed write),
// for them to be written in place; else null. Each line written there is followed by
// lineWritten.
std::string* lineBuffer(CsvTable& table);

// After a line was written into lineBuffer: the same as appendLine of that line.
void lineWritten(CsvTable& table);

// Writes what is still gathered and closes the table. The status is the first
// failure of any write or of the close, so a table is reported at most once.
Status closeTable(CsvTable& table);

}  // namespace langexport
