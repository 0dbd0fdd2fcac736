#include "zip/entry_stream.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace langexport {

EntryStream::EntryStream(const ZipArchive& archive, const ZipEntry& entry, bool ahead, std::size_t aheadChunks)
    : entry_(entry), chunks_(std::max<std::size_t>(aheadChunks, 1)) {
  failure_ = entryPacked(archive, entry, packed_);
  if (!failure_.ok()) {
    ended_ = true;
    return;
  }
  if (entry.method == 8) decoder_ = std::make_unique<DeflateDecoder>(packed_, entry.size);
  if (!ahead) return;
  try {
    helper_ = std::thread(&EntryStream::inflateAhead, this);
  } catch (const std::system_error&) {
    // No thread to be had (a system out of them): read() inflates itself.
  }
}

EntryStream::~EntryStream() {
  if (!helper_.joinable()) return;
  {
    const std::lock_guard<std::mutex> held(lock_);
    stop_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

std::size_t EntryStream::inflateSome(char* out, std::size_t room, ZipFailure& ended) {
  std::size_t given = 0;
  if (decoder_) {
    given = decoder_->produce(out, room);
  } else {
    given = static_cast<std::size_t>(std::min<std::uint64_t>(room, entry_.size - storedGiven_));
    if (given > 0) std::memcpy(out, packed_.data() + storedGiven_, given);
    storedGiven_ += given;
  }
  if (given > 0) {
    crc_ = zipCrc32Update(crc_, {out, given});
    return given;
  }
  // As readEntry words it: how the stream ended first, then the CRC of all its bytes.
  if (decoder_ && decoder_->status() != InflateStatus::Ok) ended = inflateFailure(entry_, decoder_->status());
  else if (crc_ != entry_.crc) ended = crcFailure(entry_);
  return 0;
}

std::size_t EntryStream::read(char* out, std::size_t room) {
  if (room == 0 || ended_) return 0;
  if (helper_.joinable()) return readAhead(out, room);
  const std::size_t given = inflateSome(out, room, failure_);
  if (given == 0) ended_ = true;
  return given;
}

void EntryStream::inflateAhead() {
  try {
    for (std::size_t k = 0;; ++k) {
      {
        std::unique_lock<std::mutex> held(lock_);
        changed_.wait(held, [this, k] { return stop_ || k - drained_ < chunks_.size(); });
        if (stop_) return;
      }
      // Chunk k is the thread's alone until it is published: the reader is at most at k - 1.
      Chunk& chunk = chunks_[k % chunks_.size()];
      if (!chunk.bytes) chunk.bytes = std::make_unique_for_overwrite<char[]>(kChunkBytes);
      std::size_t size = 0;
      ZipFailure ended;
      bool over = false;
      while (size < kChunkBytes) {
        const std::size_t given = inflateSome(chunk.bytes.get() + size, kChunkBytes - size, ended);
        if (given == 0) {
          over = true;
          break;
        }
        size += given;
      }
      {
        const std::lock_guard<std::mutex> held(lock_);
        chunk.size = size;
        filled_ = k + 1;
        if (over) {
          inflated_ = true;
          inflatedFailure_ = std::move(ended);
        }
      }
      changed_.notify_all();
      if (over) return;
    }
  } catch (...) {
    // Not this thread's to report: the reader meets it where it would have inflated itself.
    {
      const std::lock_guard<std::mutex> held(lock_);
      error_ = std::current_exception();
      inflated_ = true;
    }
    changed_.notify_all();
  }
}

std::size_t EntryStream::readAhead(char* out, std::size_t room) {
  for (;;) {
    if (reading_ != nullptr && readAt_ < reading_->size) {
      const std::size_t given = std::min(room, reading_->size - readAt_);
      std::memcpy(out, reading_->bytes.get() + readAt_, given);
      readAt_ += given;
      return given;
    }
    std::unique_lock<std::mutex> held(lock_);
    if (reading_ != nullptr) {
      reading_ = nullptr;
      ++drained_;
      changed_.notify_all();
    }
    changed_.wait(held, [this] { return filled_ > drained_ || inflated_; });
    if (filled_ > drained_) {
      reading_ = &chunks_[drained_ % chunks_.size()];
      readAt_ = 0;
      continue;
    }
    // An allocation that failed fails every read after it: no read may say the entry is over.
    if (error_) std::rethrow_exception(error_);
    ended_ = true;
    failure_ = inflatedFailure_;
    return 0;
  }
}

}  // namespace langexport
