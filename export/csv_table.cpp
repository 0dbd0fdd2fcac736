#include "export/csv_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "config/paths.h"
#include "rules/table_path.h"

namespace langexport {
namespace {

// Room for a whole write's lines at once, and for the last one to run past it.
constexpr std::size_t kPendingCapacity = kTableWriteBytes + (std::size_t{64} << 10);

bool isNewFileName(std::string_view name) {
  return name.size() > kNewFilePrefix.size() + kNewFileSuffix.size() && name.starts_with(kNewFilePrefix) &&
         name.ends_with(kNewFileSuffix);
}

void noteFailure(StagedTable& stage, Status status) {
  if (!status.ok() && stage.failure.ok()) stage.failure = std::move(status);
}

char* oldRoom(CsvTable& table, std::size_t count) {
  if (table.oldCapacity < count) {
    table.oldCapacity = std::max(count, kPendingCapacity);
    table.oldBytes.reset(new char[table.oldCapacity]);
  }
  return table.oldBytes.get();
}

// Copies the first `count` bytes of `from` to the end of `to`, through the table's buffer for
// old bytes. A file that has fewer changed under the run: what it held is no longer known.
Status copyBytes(CsvTable& table, ReadHandle& from, AppendFile& to, std::uint64_t count) {
  const TableFileSystem& fs = *table.stage->files;
  for (std::uint64_t copied = 0; copied < count;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, kTableWriteBytes));
    char* bytes = oldRoom(table, want);
    std::size_t got = 0;
    if (Status read = fs.readAt(fs.context, from, copied, bytes, want, got); !read.ok()) return read;
    if (got != want) return Status::failure("read " + from.path + ": the table changed during the run");
    if (Status written = fs.appendBytes(fs.context, to, std::string_view(bytes, got)); !written.ok()) return written;
    copied += got;
  }
  return Status::success();
}

// Starts the table's new file: the old text's first `stage.produced` bytes, which the new
// text matched so far, copied from the old table, with the old table's permission bits.
Status startNewFile(CsvTable& table) {
  StagedTable& stage = *table.stage;
  const TableFileSystem& fs = *stage.files;
  if (Status created =
          fs.createNewFile(fs.context, stage.folder, stage.path, stage.number, stage.newPath, table.newFile);
      !created.ok()) {
    stage.newPath.clear();
    return created;
  }
  if (stage.old.regular) {
    if (Status kept = fs.setPermissionBits(fs.context, table.newFile, stage.old.mode); !kept.ok()) return kept;
  }
  if (Status copied = copyBytes(table, table.old, table.newFile, stage.produced); !copied.ok()) return copied;
  fs.closeReading(fs.context, table.old);
  return Status::success();
}

// Whether the next `bytes` of new text are the old table's bytes at the same place.
bool matchesOld(CsvTable& table, std::string_view bytes) {
  StagedTable& stage = *table.stage;
  const TableFileSystem& fs = *stage.files;
  if (!table.old.isOpen() || stage.produced + bytes.size() > stage.old.size) return false;
  char* old = oldRoom(table, bytes.size());
  std::size_t got = 0;
  // A failed read back only means the new file starts here; the copy then reports it.
  if (!fs.readAt(fs.context, table.old, stage.produced, old, bytes.size(), got).ok() || got != bytes.size()) {
    return false;
  }
  return std::memcmp(old, bytes.data(), bytes.size()) == 0;
}

}  // namespace

StagedTable& tableFor(TableSet& tables, const std::string& tableName) {
  if (const auto named = tables.byName.find(tableName); named != tables.byName.end()) {
    return tables.tables[named->second];
  }
  const TableFileSystem& fs = *tables.files;
  StagedTable stage;
  stage.files = tables.files;
  stage.path = tablePath(tableName);
  stage.folder = stage.path.substr(0, leafStart(stage.path));
  stage.unopenable = fs.inspectPath(fs.context, stage.path, stage.old);
  // What the system would refuse only at the rename is refused here, before any table is replaced.
  if (stage.unopenable.ok()) stage.unopenable = fs.checkTableName(fs.context, stage.folder, stage.path);
  // Another name for a table met before: the file it names, or where none stands yet, its
  // folder and its name as the file system compares names.
  std::size_t index = tables.tables.size();
  FileIdentity folder;
  if (stage.unopenable.ok() && stage.old.exists) {
    index = tables.byEntry.try_emplace(stage.old.identity, index).first->second;
  } else if (stage.unopenable.ok() &&
             fs.fileIdentity(fs.context, stage.folder.empty() ? "." : stage.folder, folder).ok()) {
    const std::string name = fileNameKey(std::string_view(stage.path).substr(stage.folder.size()));
    index = tables.byFolderName.try_emplace(std::make_pair(folder, name), index).first->second;
  }
  tables.byName.emplace(tableName, index);
  if (index < tables.tables.size()) return tables.tables[index];
  stage.number = tables.tables.size();
  tables.tables.push_back(std::move(stage));
  return tables.tables.back();
}

bool keepOldText(TableSet& tables, const std::string& tableName) {
  StagedTable& stage = tableFor(tables, tableName);
  stage.keepOld = true;
  return stage.old.exists;
}

void sweepLeftovers(TableSet& tables, const std::string& folder) {
  if (!tables.sweepLeftovers) return;
  // Once a table has a new file, a leftover can no longer be told from it by its name alone.
  for (const StagedTable& stage : tables.tables) {
    if (!stage.newPath.empty()) return;
  }
  const TableFileSystem& fs = *tables.files;
  const std::string listed = folder.empty() ? "." : folder.substr(0, folder.size() - 1);
  FileIdentity identity;
  if (!fs.fileIdentity(fs.context, listed, identity).ok() || !tables.sweptFolders.insert(identity).second) return;
  std::vector<FolderEntry> entries;
  if (!fs.listFolder(fs.context, listed, entries).ok()) return;
  for (const FolderEntry& entry : entries) {
    // Only a run killed before it could remove its new files leaves these; nothing else
    // is ever named so, and they are never tables.
    if (entry.isFile && isNewFileName(entry.name)) fs.removeFile(fs.context, folder + entry.name);
  }
}

void sweepTableFolders(TableSet& tables, const std::vector<std::string>& tableNames) {
  sweepLeftovers(tables, std::string(kTableDir));
  for (const std::string& tableName : tableNames) {
    if (!tableNameStaysInside(tableName)) continue;
    const std::string path = tablePath(tableName);
    sweepLeftovers(tables, path.substr(0, leafStart(path)));
  }
}

void writePending(CsvTable& table) {
  if (table.pending.empty() || table.stage == nullptr) return;
  StagedTable& stage = *table.stage;
  const std::string_view bytes(table.pending.bytes.get(), table.pending.used);
  table.pending.used = 0;
  if (table.gathered != nullptr) {
    table.gathered->append(bytes);
    return;
  }
  if (!stage.failure.ok()) return;
  if (stage.newPath.empty()) {
    if (matchesOld(table, bytes)) {
      stage.produced += bytes.size();
      return;
    }
    if (Status started = startNewFile(table); !started.ok()) {
      noteFailure(stage, std::move(started));
      return;
    }
  }
  noteFailure(stage, stage.files->appendBytes(stage.files->context, table.newFile, bytes));
  stage.produced += bytes.size();
}

void makeRoom(PendingBytes& pending, std::size_t room) {
  const std::size_t capacity = std::max(kPendingCapacity, pending.used + room);
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (pending.used > 0) std::memcpy(bytes.get(), pending.bytes.get(), pending.used);
  pending.bytes = std::move(bytes);
  pending.capacity = capacity;
}

Status probeReplaceable(StagedTable& stage) {
  const TableFileSystem& fs = *stage.files;
  if (stage.old.regular || (stage.old.exists && !stage.old.link)) {
    // Not through a link: that is replaced, never written through. The table is replaced by
    // a new file beside it, so its folder must take one too.
    Status probed = fs.probeReplaceable(fs.context, stage.path);
    if (probed.ok()) probed = fs.probeFolderWritable(fs.context, stage.folder, stage.path);
    if (!probed.ok()) {
      stage.unopenable = probed;
      return probed;
    }
  }
  return Status::success();
}

Status openTable(StagedTable& stage, CsvTable& table) {
  table.pending.used = 0;
  // Each mapping learns anew whether the table can be written, as it reports that each time.
  if (!stage.unopenable.ok()) return stage.unopenable;
  if (Status probed = probeReplaceable(stage); !probed.ok()) return probed;
  const TableFileSystem& fs = *stage.files;
  table.stage = &stage;
  table.failedBefore = !stage.failure.ok();
  if (!stage.newPath.empty()) {
    noteFailure(stage, fs.reopenForAppend(fs.context, stage.newPath, stage.path, table.newFile));
  } else if (stage.old.regular) {
    if (Status opened = fs.openForReading(fs.context, stage.path, table.old); !opened.ok()) {
      stage.unopenable = opened;
      table.stage = nullptr;
      return opened;
    }
  } else if (Status started = startNewFile(table); !started.ok()) {
    // No old table: the new file is the only place its text can go, so its creation is the open.
    stage.unopenable = started;
    table.stage = nullptr;
    return started;
  }
  if (!stage.begun) {
    stage.begun = true;
    appendLine(table, kTableHeader);
  }
  return Status::success();
}

void appendLine(CsvTable& table, std::string_view line) {
  char* out = lineRoom(table, line.size());
  if (out == nullptr) return;
  if (!line.empty()) std::memcpy(out, line.data(), line.size());
  lineWritten(table, out + line.size());
}

Status closeTable(CsvTable& table) {
  if (table.stage == nullptr) return Status::success();
  StagedTable& stage = *table.stage;
  const TableFileSystem& fs = *stage.files;
  writePending(table);
  if (table.newFile.isOpen()) noteFailure(stage, fs.closeFile(fs.context, table.newFile));
  fs.closeReading(fs.context, table.old);
  table.pending.used = 0;  // the buffer itself stays for the next mapping
  table.stage = nullptr;
  return table.failedBefore ? Status::success() : stage.failure;
}

Status finishNewText(StagedTable& stage, CsvTable& scratch) {
  if (!stage.failure.ok() || !stage.newPath.empty()) return Status::success();  // reported when it came
  if (stage.old.regular && stage.produced == stage.old.size) return Status::success();  // unchanged
  // Shorter than the old text (or no old table at all): the new file holds the part that matched.
  const TableFileSystem& fs = *stage.files;
  scratch.stage = &stage;
  Status started = stage.old.regular ? fs.openForReading(fs.context, stage.path, scratch.old) : Status::success();
  if (started.ok()) started = startNewFile(scratch);
  fs.closeReading(fs.context, scratch.old);
  scratch.stage = nullptr;
  if (scratch.newFile.isOpen()) {
    Status closed = fs.closeFile(fs.context, scratch.newFile);
    if (started.ok()) started = std::move(closed);
  }
  noteFailure(stage, std::move(started));
  return stage.failure;
}

bool takesNewText(const StagedTable& stage) {
  return stage.begun && stage.unopenable.ok() && !(stage.keepOld && stage.old.exists);
}

Status placeNewText(StagedTable& stage, CsvTable& scratch) {
  if (stage.newPath.empty()) return Status::success();
  const TableFileSystem& fs = *stage.files;
  Status placed;
  if (stage.old.regular && stage.old.links > 1) {
    scratch.stage = &stage;
    placed = fs.openForReading(fs.context, stage.newPath, scratch.old);
    scratch.old.path = stage.path;
    if (placed.ok()) placed = fs.openTruncated(fs.context, stage.path, scratch.newFile);
    // The new file holds the whole new text, `produced` bytes.
    if (placed.ok()) placed = copyBytes(scratch, scratch.old, scratch.newFile, stage.produced);
    if (scratch.newFile.isOpen()) {
      Status closed = fs.closeFile(fs.context, scratch.newFile);
      if (placed.ok()) placed = std::move(closed);
    }
    fs.closeReading(fs.context, scratch.old);
    scratch.stage = nullptr;
  } else {
    placed = fs.replaceWithNewFile(fs.context, stage.newPath, stage.path);
  }
  dropNewText(stage);
  return placed;
}

void dropNewText(StagedTable& stage) {
  if (stage.newPath.empty()) return;
  stage.files->removeFile(stage.files->context, stage.newPath);
  stage.newPath.clear();
}

}  // namespace langexport
