#pragma once
// One entry of an archive inflated a window at a time, so that a part of any size costs the
// window, not its size. Checked as readEntry checks: exactly the declared size, the CRC.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "zip/deflate_decoder.h"
#include "zip/zip_archive.h"

namespace langexport {

class EntryStream {
 public:
  // Begins reading `entry` of `archive` (both must outlive this). With `ahead`, the inflating
  // runs on a thread of its own, at most `aheadChunks` (at least 1) fixed-size chunks ahead of
  // the reader (where no thread can be started, it runs in read() instead: the plain way, which
  // must give the same). A chunk is allocated when first filled.
  EntryStream(const ZipArchive& archive, const ZipEntry& entry, bool ahead, std::size_t aheadChunks = kChunks);
  ~EntryStream();  // stops and joins the thread; what was not read is dropped
  EntryStream(const EntryStream&) = delete;
  EntryStream& operator=(const EntryStream&) = delete;

  // The next bytes of the entry, at most `room`, into `out`; how many were given. 0 only at the
  // end: all the entry's bytes given (failure().ok()), or it failed (failure() says why, as
  // readEntry's ZipFailure would: same entry name, same reasons where they apply). A room of 0
  // is given nothing. An allocation that failed on the thread fails here (std::bad_alloc, in
  // this and every later read), as it would have inflating in read() itself.
  std::size_t read(char* out, std::size_t room);
  const ZipFailure& failure() const { return failure_; }
  std::uint64_t size() const { return entry_.size; }  // the entry's declared inflated size

  // Whether the entry inflates on a thread of its own.
  bool ahead() const { return helper_.joinable(); }

  // What the thread holds ahead of the reader at most, unless told otherwise: kChunks chunks of
  // kChunkBytes.
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
  static constexpr std::size_t kChunks = 3;

 private:
  // The entry's next bytes, checked: 0 at the end, with `ended` then saying how it ended.
  // Only one thread at a time calls it: read() in the plain way, the thread when ahead.
  std::size_t inflateSome(char* out, std::size_t room, ZipFailure& ended);
  void inflateAhead();
  std::size_t readAhead(char* out, std::size_t room);

  const ZipEntry& entry_;
  std::string_view packed_;
  std::unique_ptr<DeflateDecoder> decoder_;  // for a deflated entry
  std::uint64_t storedGiven_ = 0;            // for a stored one
  std::uint32_t crc_ = 0;                    // of the bytes inflated so far

  ZipFailure failure_;
  bool ended_ = false;  // read() gives nothing more

  // The ring the thread fills and the reader drains, chunk k in chunks_[k % chunks_.size()].
  struct Chunk {
    std::unique_ptr<char[]> bytes;  // allocated by the thread when first filled
    std::size_t size = 0;
  };
  std::vector<Chunk> chunks_;
  std::mutex lock_;
  std::condition_variable changed_;
  // Under lock_: chunks filled, chunks the reader is done with, and how the thread ended.
  std::size_t filled_ = 0;
  std::size_t drained_ = 0;
  bool inflated_ = false;
  ZipFailure inflatedFailure_;
  std::exception_ptr error_;  // an allocation that failed on the thread, to fail again in read()
  bool stop_ = false;
  // The reader's own: the chunk it copies from (when holding one), and how far it is in it.
  const Chunk* reading_ = nullptr;
  std::size_t readAt_ = 0;
  std::thread helper_;
};

}  // namespace langexport
