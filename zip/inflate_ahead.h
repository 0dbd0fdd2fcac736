#pragma once
// Entries of one archive inflated in a given order on a thread of their own, one entry ahead
// of the caller: while the caller reads entry k, entry k + 1 inflates on the other core. What
// the caller is given is what readEntry gives, in the same order, whichever way it ran.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "zip/zip_archive.h"

namespace langexport {

class InflateAhead {
 public:
  // Starts on `entries` (of `archive`, which must outlive this) in their order. With `threaded`
  // false, or where no thread can be started, each entry is inflated by take() instead: the
  // plain way, which the threaded one must match.
  InflateAhead(const ZipArchive& archive, std::vector<const ZipEntry*> entries, bool threaded);
  // Stops the thread (an entry it is inflating is finished first) and drops what is unread.
  ~InflateAhead();
  InflateAhead(const InflateAhead&) = delete;
  InflateAhead& operator=(const InflateAhead&) = delete;

  // Entry `k`'s bytes into `out`, and how reading it went (readEntry's failure). Entries are
  // taken once each, k = 0, 1, 2, ... in turn; any may be left untaken by destroying this.
  ZipFailure take(std::size_t k, ZipBytes& out);

  // Whether entries inflate on a thread of their own.
  bool threaded() const { return helper_.joinable(); }

 private:
  struct Inflated {
    ZipBytes bytes;
    ZipFailure failure;
    std::exception_ptr error;  // an allocation that failed here, to fail again in the caller's take()
    bool done = false;
  };

  void inflateInTurn();
  // Bytes inflated of entries the caller has not taken yet; under lock_.
  std::size_t bytesAhead() const;

  const ZipArchive& archive_;
  const std::vector<const ZipEntry*> entries_;
  std::vector<Inflated> inflated_;
  std::mutex lock_;
  std::condition_variable changed_;
  // What the caller has not asked for yet may be held while it is less than this.
  static constexpr std::size_t kSmallAhead = std::size_t{1} << 20;

  std::size_t taken_ = 0;  // entries handed to the caller
  bool stop_ = false;
  std::thread helper_;
};

}  // namespace langexport
