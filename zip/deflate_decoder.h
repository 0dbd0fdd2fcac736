#pragma once
// A raw deflate stream (stored, fixed and dynamic Huffman blocks) inflated a piece at a time
// into whatever room the caller gives, keeping the last 32 KiB of history itself, so that a
// stream of any length costs a fixed few hundred kilobytes. Bounded like inflateExact: it never
// produces more than the declared size, and its time is linear in what it reads and produces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "zip/inflate.h"

namespace langexport {

class DeflateDecoder {
 public:
  // Begins on `compressed` (which must outlive this), which must inflate to exactly `size`
  // bytes. Allocates its window here.
  DeflateDecoder(std::string_view compressed, std::uint64_t size);
  ~DeflateDecoder();
  DeflateDecoder(const DeflateDecoder&) = delete;
  DeflateDecoder& operator=(const DeflateDecoder&) = delete;

  // The next bytes of the stream, at most `room`, into `out`; how many were given. 0 only once
  // the stream is over (or for a room of 0): status() then says how it ended (as inflateExact
  // would have: Ok, Short, Long or BadData; Long as soon as it would produce a byte past `size`).
  // The bytes decoded before a failure are given first.
  std::size_t produce(char* out, std::size_t room);
  // Whether produce() has nothing more to give; and how the stream ended (Ok until then).
  bool finished() const { return finished_ && given_ == end_; }
  InflateStatus status() const { return status_; }
  // Whether the stream was refused on a symbol the format reserves (lengths 286 and 287,
  // distances 30 and 31), or on a block header that gives them codes. zlib refuses those too;
  // libdeflate reads them, so that there, and only on such streams, readEntry of the Linux
  // build and this decoder disagree.
  bool refusedReservedSymbol() const { return reservedSymbol_; }

  // Decoding tables; public only so that the .cpp's free functions may fill them.
  struct Tables;

 private:
  // Decodes into window_ until it holds some bytes not yet given, or the stream is over.
  void decodeSome();
  bool beginBlock();
  void decodeHuffman();
  void copyStored();
  void slide();
  void finish(InflateStatus status);

  // The input and a 64-bit buffer of its bits, least significant first. The decoding loops
  // work on a copy of it in registers and store it back when they stop.
  struct BitInput {
    const unsigned char* in;
    const unsigned char* end;
    std::uint64_t bits = 0;
    unsigned count = 0;  // bits held, at most 63
    unsigned pad = 0;    // zero bytes counted in `bits` past the input's end
    // At least 56 bits held after it; past the input's end they are zeros, counted in `pad`.
    void refill();
    unsigned peek(unsigned n) const { return static_cast<unsigned>(bits & ((std::uint64_t{1} << n) - 1)); }
    void drop(unsigned n) {
      bits >>= n;
      count -= n;
    }
    // Whether bits past the input's end were used: the stream is cut short.
    bool overran() const { return count < 8 * pad; }
  };
  BitInput input_;

  // window_[0, end_) holds the history and the bytes not yet given from given_ on.
  std::unique_ptr<char[]> window_;
  std::size_t end_ = 0;
  std::size_t given_ = 0;
  std::uint64_t produced_ = 0;  // bytes decoded so far (given or waiting in the window)
  std::uint64_t size_;

  std::unique_ptr<Tables> tables_;
  enum class Block { Header, Huffman, Stored };
  Block block_ = Block::Header;
  bool lastBlock_ = false;
  std::uint32_t storedLeft_ = 0;
  bool finished_ = false;
  bool reservedSymbol_ = false;
  InflateStatus status_ = InflateStatus::Ok;
};

}  // namespace langexport
