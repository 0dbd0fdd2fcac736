/*
 * Builds a table file system that works on the real files but can be told to fail or to report
 * chosen file identities. The functions replaced here find their FailingFiles through the context
 * pointer, note or count calls in it, and pass on to the system's functions what they do not
 * answer themselves. The FailingFiles must therefore outlive the table it returns.
 */
#include "tests/support/failing_files.h"

namespace langexport::testing {
namespace {

FailingFiles& twin(void* context) { return *static_cast<FailingFiles*>(context); }

const TableFileSystem& real() { return systemTableFiles(); }

Status injected(const char* op, const std::string& path) {
  return Status::failure(std::string(op) + " " + path + ": " + kInjectedReason);
}

}  // namespace

TableFileSystem FailingFiles::files() {
  TableFileSystem files = real();
  files.context = this;
  files.inspectPath = [](void* context, const std::string& path, PathEntry& out) {
    Status status = real().inspectPath(nullptr, path, out);
    const auto chosen = twin(context).identities.find(path);
    // A chosen identity is given only to a path that exists, while fileIdentity below answers with
    // it without looking at the disk.
    if (status.ok() && out.exists && chosen != twin(context).identities.end()) out.identity = chosen->second;
    return status;
  };
  files.fileIdentity = [](void* context, const std::string& path, FileIdentity& out) {
    const auto chosen = twin(context).identities.find(path);
    if (chosen == twin(context).identities.end()) return real().fileIdentity(nullptr, path, out);
    out = chosen->second;
    return Status::success();
  };
  files.listFolder = [](void* context, const std::string& folder, std::vector<FolderEntry>& entries) {
    // Noted before the failure is decided, so `listed` holds the failed folders too.
    twin(context).listed.push_back(folder);
    if (twin(context).failedListings.count(folder) != 0) return injected("open", folder);
    return real().listFolder(nullptr, folder, entries);
  };
  files.appendBytes = [](void* context, AppendFile& file, std::string_view bytes) {
    // The count goes up on each call, failed or not. Counting from 0, a failWriteAt of 2 lets the
    // first write through, fails the second before any byte is written, and lets the third
    // through.
    if (++twin(context).writes == twin(context).failWriteAt) return injected("write", file.path);
    return real().appendBytes(nullptr, file, bytes);
  };
  files.replaceWithNewFile = [](void* context, const std::string& newPath, const std::string& target) {
    twin(context).replaced.push_back(target);
    if (++twin(context).replaces == twin(context).failReplaceAt) return injected("replace", target);
    return real().replaceWithNewFile(nullptr, newPath, target);
  };
  return files;
}

}  // namespace langexport::testing
