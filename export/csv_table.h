#pragma once
// The CSV tables of a run on disk. A table's new text is compared with its old text as it
// is produced, and goes to a new file beside the table only from the first difference on;
// the new files take the tables' places only once every table of the run is whole
// (export/table_commit.h). A table whose text does not change is never written.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/status.h"
#include "platform/table_file_system.h"

namespace langexport {

// One table of the run, from the first mapping that names it to the end of the run.
struct StagedTable {
  const TableFileSystem* files = nullptr;  // the run's, for every call on the table's files
  std::string path;            // as the first mapping to meet it named it
  std::string folder;          // where its new file goes: `path` up to its last part
  std::uint64_t number = 0;    // its place among the run's tables, which names its new file
  PathEntry old;               // what stood at `path` when the run first met it
  Status unopenable;           // why it can't be written: its rows are dropped, its bytes kept
  bool begun = false;          // a mapping has met it, so it holds at least the header line
  bool keepOld = false;        // a workbook that feeds it could not be read: an old table stays
  std::uint64_t produced = 0;  // bytes of new text so far
  std::string newPath;         // the new file, once the new text differs from the old
  Status failure;              // the first failure writing the new text
};

// The tables of one run, found by what they name on disk: two names for one file ("a" and
// "./a", or letter case where the system ignores it) are one table.
struct TableSet {
  const TableFileSystem* files = &systemTableFiles();  // every file call of the run's tables
  std::deque<StagedTable> tables;  // in the order the run met them; entries never move
  std::unordered_map<std::string, std::size_t> byName;
  std::map<FileIdentity, std::size_t> byEntry;                               // tables that existed
  std::map<std::pair<FileIdentity, std::string>, std::size_t> byFolderName;  // and those that did not
  std::set<FileIdentity> sweptFolders;  // folders cleared of killed runs' new files, as the system knows them
  bool sweepLeftovers = false;          // only while the run holds the lock
};

// The table a mapping names, met now for the first time or again.
StagedTable& tableFor(TableSet& tables, const std::string& tableName);

// Marks the table as one whose old text stays whole, whatever this run produces for it;
// returns whether an old table stands there.
bool keepOldText(TableSet& tables, const std::string& tableName);

// Removes killed runs' leftovers in `folder` (a path ending in a separator, or empty for the
// working folder): files named as new files are, never tables. Each folder is swept once
// however its path is spelled, and only before this run has made a new file of its own, so
// that none of those is ever taken for a leftover.
void sweepLeftovers(TableSet& tables, const std::string& folder);

// Sweeps the folder of every table the names lead to (each a mapping's table name that stays
// inside the table folder), and the table folder itself: called once the mappings are known
// and before the first table is opened.
void sweepTableFolders(TableSet& tables, const std::vector<std::string>& tableNames);

// The bytes gathered for the next write. Never zero-filled: each line is written
// straight over them, and the room past `size()` is scratch until a line claims it.
struct PendingBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t used = 0;
  std::size_t capacity = 0;

  std::size_t size() const { return used; }
  bool empty() const { return used == 0; }
};

// One table open for one mapping. Lines gather in `pending`; each full buffer is compared
// with the old table's bytes at the same place, or written to the new file once they differ.
struct CsvTable {
  StagedTable* stage = nullptr;  // null: not open, and lines are dropped
  ReadHandle old;                // the old table, while the new text still matches it
  AppendFile newFile;            // the new file, once the text differs
  PendingBytes pending;
  std::unique_ptr<char[]> oldBytes;  // the old table's bytes read back for one comparison
  std::size_t oldCapacity = 0;
  bool failedBefore = false;  // the table's new text had failed before this mapping
  std::string* gathered = nullptr;  // a preview's: the new text is kept here, and no file is written

  bool isOpen() const { return stage != nullptr; }
};

// Lines gathered before a write.
inline constexpr std::size_t kTableWriteBytes = std::size_t{1} << 20;

// Bytes a line may scribble on past its own end (whole blocks stored at once).
inline constexpr std::size_t kLineSlack = 16;

inline constexpr std::string_view kTableHeader = "Key,Value\n";

// Opens the table for one mapping: learns whether it can be written (the failure names the
// table's own path, "open <path>: <reason>"), and the first time adds the header line. On
// failure `table` stays closed, and appendLine and closeTable then do nothing.
Status openTable(StagedTable& stage, CsvTable& table);

// Whether the table can take its new text as openTable finds out, before it opens anything:
// an existing table (not a link, which is replaced) must open for writing, and its folder must
// take a new file. A failure is kept as the table's `unopenable`.
Status probeReplaceable(StagedTable& stage);

// Adds one line's bytes to the table.
void appendLine(CsvTable& table, std::string_view line);

// Makes the buffer hold `room` bytes past those gathered, keeping them. A line longer
// than the room left grows it rather than cutting a write short.
void makeRoom(PendingBytes& pending, std::size_t room);

// Compares or writes what is gathered; a failure is kept as the table's first.
void writePending(CsvTable& table);

// Where the next line's bytes go when the table takes lines (open, no failed write),
// for them to be written in place: room for `longest` bytes and kLineSlack more.
// Else null. Each line written there is followed by lineWritten with its end.
// Both inline, as they come with every row.
inline char* lineRoom(CsvTable& table, std::size_t longest) {
  if (table.stage == nullptr || !table.stage->failure.ok()) return nullptr;
  PendingBytes& pending = table.pending;
  if (pending.capacity - pending.used < longest + kLineSlack) makeRoom(pending, longest + kLineSlack);
  return pending.bytes.get() + pending.used;
}

// After a line was written at lineRoom, up to `end`: the same as appendLine of it.
inline void lineWritten(CsvTable& table, const char* end) {
  table.pending.used = static_cast<std::size_t>(end - table.pending.bytes.get());
  if (table.pending.used >= kTableWriteBytes) writePending(table);
}

// Writes what is still gathered and closes the mapping's use of the table. The status is
// the table's write failure when it came during this mapping, so a table is reported once.
Status closeTable(CsvTable& table);

// After the run's last mapping: gives the table its new file where its text changed, also
// when the new text is only shorter than the old. A table whose text is the old one byte for
// byte keeps no new file. `scratch` lends its buffers. The status is a new failure of the
// table. The new file is not forced to disk (see the benchmark note in bench/tables.sh).
Status finishNewText(StagedTable& stage, CsvTable& scratch);

// Whether the table's new text is to take its place at the end of the run: a mapping met it,
// it could be written, and no unreadable workbook asked for its old text to stay.
bool takesNewText(const StagedTable& stage);

// Puts the finished new file in the table's place in one step; a table with other names (hard
// links) is written over in place instead, so that every name sees the new text.
Status placeNewText(StagedTable& stage, CsvTable& scratch);

// Removes the table's new file, if it has one: the table keeps its old text.
void dropNewText(StagedTable& stage);

}  // namespace langexport
