#pragma once
// Large parts from small files, for tests of what a hostile workbook costs: a text of a head,
// a unit repeated many times and a tail, written as a raw deflate stream of back-references
// (about 3 bits for every 258 bytes of repeats), with its size and CRC-32 worked out without
// ever holding the text. Standard library only.
#include <cstdint>
#include <string>

#include "testkit/zip_writer.h"

namespace langexport::testkit {

struct RepeatedText {
  std::string head;
  std::string unit;  // 1 to 32,768 bytes
  std::uint64_t count = 0;
  std::string tail;
};

// The text's length: head + count units + tail.
std::uint64_t repeatedSize(const RepeatedText& text);

// The text's CRC-32, as a zip archive keeps it.
std::uint32_t repeatedCrc32(const RepeatedText& text);

// The text as one raw deflate stream.
std::string deflateRepeated(const RepeatedText& text);

// A zip entry holding the text, deflated, with its true size and CRC.
ZipItem repeatedItem(std::string name, const RepeatedText& text);

}  // namespace langexport::testkit
