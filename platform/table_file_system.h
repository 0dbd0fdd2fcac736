#pragma once
// The file calls a run's tables make (export/csv_table, export/table_commit and the sweep of
// killed runs' leftovers), gathered in one set of function pointers. The tool takes the
// system's set, chosen once; tests hand in a twin that fails a chosen call or reports a
// chosen identity. Calls come per table and per large write, never per byte. Each call gets
// the set's `context` first (the twin's state; the system's set has none) and otherwise means
// what the free function of the same name in platform/table_files.h, files.h or
// folder_list.h promises.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/folder_list.h"
#include "platform/status.h"
#include "platform/table_files.h"

namespace langexport {

struct TableFileSystem {
  void* context = nullptr;
  Status (*inspectPath)(void* context, const std::string& path, PathEntry& out);
  Status (*fileIdentity)(void* context, const std::string& path, FileIdentity& out);
  Status (*checkTableName)(void* context, const std::string& folder, const std::string& path);
  Status (*probeReplaceable)(void* context, const std::string& path);
  Status (*probeFolderWritable)(void* context, const std::string& folder, const std::string& shownPath);
  Status (*listFolder)(void* context, const std::string& folder, std::vector<FolderEntry>& entries);
  Status (*createNewFile)(void* context, const std::string& folder, const std::string& shownPath,
                          std::uint64_t number, std::string& newPath, AppendFile& out);
  Status (*reopenForAppend)(void* context, const std::string& path, const std::string& shownPath, AppendFile& out);
  Status (*openTruncated)(void* context, const std::string& path, AppendFile& out);
  Status (*setPermissionBits)(void* context, AppendFile& file, std::uint32_t mode);
  Status (*appendBytes)(void* context, AppendFile& file, std::string_view bytes);
  Status (*closeFile)(void* context, AppendFile& file);
  Status (*openForReading)(void* context, const std::string& path, ReadHandle& out);
  Status (*readAt)(void* context, ReadHandle& file, std::uint64_t offset, char* out, std::size_t count,
                   std::size_t& got);
  void (*closeReading)(void* context, ReadHandle& file);
  Status (*replaceWithNewFile)(void* context, const std::string& newPath, const std::string& target);
  Status (*removeFile)(void* context, const std::string& path);
};

// The system's own calls; lives as long as the program.
const TableFileSystem& systemTableFiles();

}  // namespace langexport
