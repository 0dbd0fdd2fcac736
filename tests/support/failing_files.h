#pragma once
// A twin of the system's table file calls for tests of the commit: every call goes on to the
// system's own, but a chosen one fails (the k-th write, the k-th replacement, the listing of a
// folder), a chosen path reports a chosen identity, and the calls are noted.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/table_file_system.h"

namespace langexport::testing {

// The reason every failure the twin makes gives.
inline constexpr const char* kInjectedReason = "the failure a test asked for";

struct FailingFiles {
  int failWriteAt = 0;    // the k-th appendBytes (counting from 1) fails; 0: none does
  int failReplaceAt = 0;  // the k-th replaceWithNewFile fails; 0: none does
  std::set<std::string> failedListings;           // folders whose listing fails, as the call names them
  std::map<std::string, FileIdentity> identities;  // paths whose identity is reported as given

  int writes = 0;
  int replaces = 0;
  std::vector<std::string> listed;    // folders listed, in order
  std::vector<std::string> replaced;  // targets replaced (or tried), in order

  // The calls with this twin as their context; valid while the twin lives.
  TableFileSystem files();
};

}  // namespace langexport::testing
