#pragma once
// What replacing a table whole needs from the system: what stands at a path (links not
// followed), new files beside the table, old bytes read back, and the new file put in place
// at once. Failure texts read "<op> <path shown>: <system reason>", where the path shown is
// always the table's own, never a new file's name.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/status.h"

namespace langexport {

// What stands at a path, seen without following a symbolic link there.
struct PathEntry {
  bool exists = false;
  bool regular = false;     // a regular file
  bool link = false;        // a symbolic link (or, on Windows, any reparse point)
  std::uint64_t size = 0;   // of a regular file
  std::uint32_t links = 1;  // names of a regular file (hard links)
  std::uint32_t mode = 0;   // permission bits, where the system has them
  FileIdentity identity;    // of the entry itself: a link's own, not its target's
};

// Fills `out`; a path where nothing stands is no failure (`exists` false). Other failures
// (a name too long, a folder on the way that can't be searched) read "open <path>: ...".
Status inspectPath(const std::string& path, PathEntry& out);

// Whether the existing file at `path` can be replaced: it opens for writing without being
// changed (never waiting on a pipe) and is not read-only; on Windows it is also opened as a
// rename needs it, and one that another program holds without letting it be removed is
// tried again as replaceWithNewFile tries. Failures read "open <path>: ...".
Status probeReplaceable(const std::string& path);

// Whether the system takes `path`, a file to be in `folder` (empty: the working folder), as a
// name: each part within the length the folder's file system allows, the whole within the
// longest path, and (Windows) no character or device name the system refuses. Failures read
// "open <path>: <system reason>", as an open of that name would have given.
Status checkTableName(const std::string& folder, const std::string& path);

// Whether new files can be made in `folder` (empty: the working folder), as replacing a
// table there needs; the failure names `shownPath`, the table ("open <shownPath>: ...").
Status probeFolderWritable(const std::string& folder, const std::string& shownPath);

// Where the last part of a path starts: after its last separator ("/", and "\" on Windows).
std::size_t leafStart(std::string_view path);

// A file name as the file system compares names: unchanged where letter case counts, in one
// case where the system ignores it (Windows).
std::string fileNameKey(std::string_view leaf);

// The names this run's new files get: the prefix, a number, the suffix; never ".csv".
inline constexpr std::string_view kNewFilePrefix = ".langexport-";
inline constexpr std::string_view kNewFileSuffix = ".new";

// Creates a file that did not exist before, `folder` + kNewFilePrefix + `number` + process id +
// kNewFileSuffix, open for writing (0666 less the process mask). Its name goes to `newPath`;
// `out.path` is `shownPath`, so that failures name the table.
Status createNewFile(const std::string& folder, const std::string& shownPath, std::uint64_t number,
                     std::string& newPath, AppendFile& out);

// Opens the existing file at `path` for writing at its end; failures name `shownPath`.
Status reopenForAppend(const std::string& path, const std::string& shownPath, AppendFile& out);

// Opens the existing file at `path` cut to zero length, for writing; failures name `path`.
Status openTruncated(const std::string& path, AppendFile& out);

// Gives the open file the permission bits `mode` (nothing where the system has none).
Status setPermissionBits(AppendFile& file, std::uint32_t mode);

// A file open for reading at chosen offsets; `path` is the one failures show.
struct ReadHandle {
  std::intptr_t handle = -1;
  std::string path;
  bool isOpen() const { return handle != -1; }
};

// Opens the existing file for reading, every sharing mode allowed.
Status openForReading(const std::string& path, ReadHandle& out);

// Reads up to `count` bytes at `offset`; `got` is how many came (fewer only at the end).
Status readAt(ReadHandle& file, std::uint64_t offset, char* out, std::size_t count, std::size_t& got);

// Closes it (a closed or never-opened handle is no failure).
void closeReading(ReadHandle& file);

// Puts the new file at `target` in one step, replacing what stands there (a link is replaced,
// not followed). Where another program holds the target (Windows), tries again for about a
// second. Failures read "replace <target>: ...".
Status replaceWithNewFile(const std::string& newPath, const std::string& target);

// Removes a file; a missing one is no failure.
Status removeFile(const std::string& path);

}  // namespace langexport
