#include "export/csv_table.h"

#include <algorithm>

#include "export/table_path.h"

namespace langexport {
namespace {

void writePending(CsvTable& table) {
  if (table.pending.empty()) return;
  Status status = appendBytes(table.file, table.pending);
  table.pending.clear();
  if (!status.ok()) table.failure = std::move(status);
}

bool isBegun(const BegunTables& csvFileMap, const FileIdentity& id) {
  return std::find(csvFileMap.identities.begin(), csvFileMap.identities.end(), id) !=
         csvFileMap.identities.end();
}

}  // namespace

void beginTableOnce(BegunTables& csvFileMap, const std::string& File) {
  if (!csvFileMap.texts.insert(File).second) return;
  const std::string fileName = tablePath(File);
  FileIdentity id;
  // Another text for a table already begun ("a" and "./a"): keep its lines.
  if (fileIdentity(fileName, id).ok() && isBegun(csvFileMap, id)) return;
  if (!writeWholeFile(fileName, kTableHeader).ok()) return;
  if (fileIdentity(fileName, id).ok()) csvFileMap.identities.push_back(id);
}

Status openTableForAppend(const std::string& fileName, CsvTable& table) {
  table.pending.clear();
  table.failure = Status::success();
  return openForAppend(fileName, table.file);
}

void appendLine(CsvTable& table, std::string_view line) {
  if (!table.file.isOpen() || !table.failure.ok()) return;
  table.pending.append(line);
  if (table.pending.size() >= kTableWriteBytes) writePending(table);
}

std::string* lineBuffer(CsvTable& table) {
  if (!table.file.isOpen() || !table.failure.ok()) return nullptr;
  return &table.pending;
}

void lineWritten(CsvTable& table) {
  if (table.pending.size() >= kTableWriteBytes) writePending(table);
}

Status closeTable(CsvTable& table) {
  if (!table.file.isOpen()) return Status::success();
  if (table.failure.ok()) writePending(table);
  Status closed = closeFile(table.file);
  Status first = table.failure.ok() ? std::move(closed) : std::move(table.failure);
  table.pending.clear();
  table.failure = Status::success();
  return first;
}

}  // namespace langexport
