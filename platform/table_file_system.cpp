/*
 * Forwards each entry of a function-pointer table to the free function that does the real file
 * work, so callers holding the table reach the system through it. The lambdas capture nothing,
 * which lets them convert to plain pointers, and they ignore the context.
 */
#include "platform/table_file_system.h"

namespace langexport {

// Entries are matched to the struct's fields by position alone, so both orders must change
// together.
const TableFileSystem& systemTableFiles() {
  static const TableFileSystem files{
      nullptr,
      [](void*, const std::string& path, PathEntry& out) { return inspectPath(path, out); },
      [](void*, const std::string& path, FileIdentity& out) { return fileIdentity(path, out); },
      [](void*, const std::string& folder, const std::string& path) { return checkTableName(folder, path); },
      [](void*, const std::string& path) { return probeReplaceable(path); },
      [](void*, const std::string& folder, const std::string& shownPath) {
        // Shares its signature with checkTableName and replaceWithNewFile, so swapping those
        // entries would still compile.
        return probeFolderWritable(folder, shownPath);
      },
      [](void*, const std::string& folder, std::vector<FolderEntry>& entries) { return listFolder(folder, entries); },
      [](void*, const std::string& folder, const std::string& shownPath, std::uint64_t number, std::string& newPath,
         AppendFile& out) { return createNewFile(folder, shownPath, number, newPath, out); },
      [](void*, const std::string& path, const std::string& shownPath, AppendFile& out) {
        // Both paths are strings: exchanged, they would compile but open the file meant only for
        // failure texts.
        return reopenForAppend(path, shownPath, out);
      },
      [](void*, const std::string& path, AppendFile& out) { return openTruncated(path, out); },
      [](void*, AppendFile& file, std::uint32_t mode) { return setPermissionBits(file, mode); },
      [](void*, AppendFile& file, std::string_view bytes) { return appendBytes(file, bytes); },
      [](void*, AppendFile& file) { return closeFile(file); },
      [](void*, const std::string& path, ReadHandle& out) { return openForReading(path, out); },
      [](void*, ReadHandle& file, std::uint64_t offset, char* out, std::size_t count, std::size_t& got) {
        // A short read succeeds: 100 bytes asked at offset 950 of a 1000-byte file set `got` to
        // 50.
        return readAt(file, offset, out, count, got);
      },
      [](void*, ReadHandle& file) { closeReading(file); },
      [](void*, const std::string& newPath, const std::string& target) { return replaceWithNewFile(newPath, target); },
      [](void*, const std::string& path) { return removeFile(path); },
  };
  return files;
}

}  // namespace langexport
