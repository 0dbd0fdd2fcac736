#include "zip/inflate_ahead.h"

#include <system_error>
#include <utility>

namespace langexport {

InflateAhead::InflateAhead(const ZipArchive& archive, std::vector<const ZipEntry*> entries, bool threaded)
    : archive_(archive), entries_(std::move(entries)), inflated_(entries_.size()) {
  if (!threaded || entries_.empty()) return;
  try {
    helper_ = std::thread(&InflateAhead::inflateInTurn, this);
  } catch (const std::system_error&) {
    // No thread to be had (a system out of them): take() inflates each entry itself.
  }
}

InflateAhead::~InflateAhead() {
  if (!helper_.joinable()) return;
  {
    const std::lock_guard<std::mutex> held(lock_);
    stop_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

void InflateAhead::inflateInTurn() {
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    {
      // Entry k may inflate once the caller has taken the one before it, or while what waits
      // for the caller is small (a worksheet of a few rows must not hold up a large one): at
      // most the entry being read, one large entry and less than kSmallAhead more are held.
      std::unique_lock<std::mutex> held(lock_);
      changed_.wait(held, [this, k] { return stop_ || k <= taken_ || bytesAhead() < kSmallAhead; });
      if (stop_) return;
    }
    Inflated done;
    try {
      done.failure = readEntry(archive_, *entries_[k], done.bytes);
    } catch (...) {
      // Not this thread's to report: the caller meets it where it would have inflated k itself.
      done = Inflated{};
      done.error = std::current_exception();
    }
    done.done = true;
    const bool failed = done.error != nullptr;
    {
      const std::lock_guard<std::mutex> held(lock_);
      inflated_[k] = std::move(done);
    }
    changed_.notify_all();
    if (failed) return;
  }
}

std::size_t InflateAhead::bytesAhead() const {
  std::size_t bytes = 0;
  // A workbook has a few worksheets: summing them at each wake costs nothing worth keeping a count for.
  for (std::size_t k = taken_; k < inflated_.size() && inflated_[k].done; ++k) bytes += inflated_[k].bytes.size;
  return bytes;
}

ZipFailure InflateAhead::take(std::size_t k, ZipBytes& out) {
  if (!helper_.joinable()) {
    taken_ = k + 1;
    return readEntry(archive_, *entries_[k], out);
  }
  std::unique_lock<std::mutex> held(lock_);
  taken_ = k + 1;
  changed_.notify_all();
  changed_.wait(held, [this, k] { return inflated_[k].done; });
  Inflated& done = inflated_[k];
  if (done.error) std::rethrow_exception(done.error);
  out = std::move(done.bytes);
  done.bytes = ZipBytes{};
  return std::move(done.failure);
}

}  // namespace langexport
