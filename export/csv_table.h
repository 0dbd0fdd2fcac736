#pragma once
// The CSV tables on disk: begun once per run, opened for appending around one
// mapping's rows, written in large pieces, closed.
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/status.h"

namespace langexport {

// The tables this run has begun: by table name, and by the identity of the file
// each one produced, so that two texts naming one file begin it only once.
struct BegunTables {
  std::set<std::string> texts;
  std::vector<FileIdentity> identities;
};

// The bytes gathered for the next write. Never zero-filled: each line is written
// straight over them, and the room past `size()` is scratch until a line claims it.
struct PendingBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t used = 0;
  std::size_t capacity = 0;

  std::size_t size() const { return used; }
  bool empty() const { return used == 0; }
};

// One table open for one mapping. Lines gather in `pending` and reach the file in
// large writes; the bytes on disk are those of one write per line.
struct CsvTable {
  AppendFile file;
  PendingBytes pending;
  Status failure;  // the first failed write; later lines are dropped
};

// Lines gathered before a write.
inline constexpr std::size_t kTableWriteBytes = std::size_t{1} << 20;

// Bytes a line may scribble on past its own end (whole blocks stored at once).
inline constexpr std::size_t kLineSlack = 16;

inline constexpr std::string_view kTableHeader = "Key,Value\n";

// The first time the run meets `tableName` (as text or as file), writes the table anew
// with the header line alone. Failures here are silent: the open that follows
// reports a table that can't be written.
void beginTableOnce(BegunTables& begunTables, const std::string& tableName);

// Opens the existing table for appending; never creates it. On failure `table`
// stays unopened, and appendLine and closeTable then do nothing.
Status openTableForAppend(const std::string& fileName, CsvTable& table);

// Adds one line's bytes to the table.
void appendLine(CsvTable& table, std::string_view line);

// Makes the buffer hold `room` bytes past those gathered, keeping them. A line longer
// than the room left grows it rather than cutting a write short: the writes are the
// same whatever the line lengths.
void makeRoom(PendingBytes& pending, std::size_t room);

// Writes what is gathered; a failure is kept as the table's first.
void writePending(CsvTable& table);

// Where the next line's bytes go when the table takes lines (open, no failed write),
// for them to be written in place: room for `longest` bytes and kLineSlack more.
// Else null. Each line written there is followed by lineWritten with its end.
// Both inline, as they come with every row.
inline char* lineRoom(CsvTable& table, std::size_t longest) {
  if (!table.file.isOpen() || !table.failure.ok()) return nullptr;
  PendingBytes& pending = table.pending;
  if (pending.capacity - pending.used < longest + kLineSlack) makeRoom(pending, longest + kLineSlack);
  return pending.bytes.get() + pending.used;
}

// After a line was written at lineRoom, up to `end`: the same as appendLine of it.
inline void lineWritten(CsvTable& table, const char* end) {
  table.pending.used = static_cast<std::size_t>(end - table.pending.bytes.get());
  if (table.pending.used >= kTableWriteBytes) writePending(table);
}

// Writes what is still gathered and closes the table. The status is the first
// failure of any write or of the close, so a table is reported at most once.
Status closeTable(CsvTable& table);

}  // namespace langexport
