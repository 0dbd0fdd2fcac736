#include "export/csv_table.h"

#include <algorithm>
#include <cstring>

#include "export/table_path.h"

namespace langexport {
namespace {

// Room for a whole write's lines at once, and for the last one to run past it.
constexpr std::size_t kPendingCapacity = kTableWriteBytes + (std::size_t{64} << 10);

bool isBegun(const BegunTables& begunTables, const FileIdentity& id) {
  return std::find(begunTables.identities.begin(), begunTables.identities.end(), id) !=
         begunTables.identities.end();
}

}  // namespace

void writePending(CsvTable& table) {
  if (table.pending.empty()) return;
  Status status = appendBytes(table.file, std::string_view(table.pending.bytes.get(), table.pending.used));
  table.pending.used = 0;
  if (!status.ok()) table.failure = std::move(status);
}

void makeRoom(PendingBytes& pending, std::size_t room) {
  const std::size_t capacity = std::max(kPendingCapacity, pending.used + room);
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (pending.used > 0) std::memcpy(bytes.get(), pending.bytes.get(), pending.used);
  pending.bytes = std::move(bytes);
  pending.capacity = capacity;
}

void beginTableOnce(BegunTables& begunTables, const std::string& tableName) {
  if (!begunTables.texts.insert(tableName).second) return;
  const std::string fileName = tablePath(tableName);
  FileIdentity id;
  // Another text for a table already begun ("a" and "./a"): keep its lines.
  if (fileIdentity(fileName, id).ok() && isBegun(begunTables, id)) return;
  if (!writeWholeFile(fileName, kTableHeader).ok()) return;
  if (fileIdentity(fileName, id).ok()) begunTables.identities.push_back(id);
}

Status openTableForAppend(const std::string& fileName, CsvTable& table) {
  table.pending.used = 0;
  table.failure = Status::success();
  return openForAppend(fileName, table.file);
}

void appendLine(CsvTable& table, std::string_view line) {
  char* out = lineRoom(table, line.size());
  if (out == nullptr) return;
  if (!line.empty()) std::memcpy(out, line.data(), line.size());
  lineWritten(table, out + line.size());
}


Status closeTable(CsvTable& table) {
  if (!table.file.isOpen()) return Status::success();
  if (table.failure.ok()) writePending(table);
  Status closed = closeFile(table.file);
  Status first = table.failure.ok() ? std::move(closed) : std::move(table.failure);
  table.pending.used = 0;  // the buffer itself stays for the next mapping
  table.failure = Status::success();
  return first;
}

}  // namespace langexport
