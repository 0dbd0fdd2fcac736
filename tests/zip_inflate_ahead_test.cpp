// Entries inflated ahead on a thread of their own against the same entries inflated one by
// one: the same bytes and failures in the same order, large and small entries mixed (a run
// of small ones lets a large one inflate early), and a reader that stops early.
#include "zip/inflate_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testkit::ZipItem;
using testkit::zipArchive;
using testkit::zipItem;

// Bytes that deflate, of `size`, told apart by `seed`.
std::string text(std::size_t size, std::size_t seed) {
  std::string out;
  out.reserve(size);
  unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1;
  while (out.size() < size) {
    x = x * 1103515245u + 12345u;
    out.append("<row r=\"").append(std::to_string(x % 100000)).append("\"><c><v>");
    out.append(std::to_string(x >> 7)).append("</v></c></row>");
  }
  out.resize(size);
  return out;
}

std::vector<ZipItem> mixedEntries() {
  std::vector<ZipItem> items;
  const std::size_t sizes[] = {10, 3 << 20, 0, 200, 1 << 20, 5, 2 << 20, 77};
  for (std::size_t k = 0; k < std::size(sizes); ++k) {
    std::string name = "e";
    name += std::to_string(k);
    items.push_back(zipItem(name, text(sizes[k], k)));
  }
  items[3].declaredCrc = 1;         // a small broken one among the rest
  items[6].declaredSize = 2 << 19;  // a large one that inflates past its declared size
  return items;
}

// Each entry's failure or bytes, taken in order, `count` of them.
std::vector<std::string> takeAll(const ZipArchive& zip, bool threaded, std::size_t count) {
  std::vector<const ZipEntry*> entries;
  for (const ZipEntry& entry : zip.entries) entries.push_back(&entry);
  InflateAhead ahead(zip, entries, threaded);
  EXPECT_EQ(ahead.threaded(), threaded);
  std::vector<std::string> read;
  for (std::size_t k = 0; k < count; ++k) {
    ZipBytes bytes;
    const ZipFailure failure = ahead.take(k, bytes);
    read.push_back(failure.ok() ? std::string(bytes.view()) : failure.entry + ": " + failure.reason);
  }
  return read;
}

TEST(InflateAhead, SameEntriesAndFailuresAsOneByOne) {
  const std::string archive = zipArchive(mixedEntries());
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  const std::vector<std::string> plain = takeAll(zip, false, zip.entries.size());
  ASSERT_EQ(plain.size(), 8u);
  EXPECT_EQ(plain[3], "e3: the entry's CRC does not match its bytes");
  EXPECT_EQ(plain[6], "e6: the entry inflates past its declared size");
  EXPECT_EQ(plain[1], text(3 << 20, 1));
  for (int round = 0; round < 5; ++round) EXPECT_EQ(takeAll(zip, true, zip.entries.size()), plain) << round;
}

TEST(InflateAhead, ReaderThatStopsEarly) {
  const std::string archive = zipArchive(mixedEntries());
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  const std::vector<std::string> plain = takeAll(zip, false, 2);
  // Destroyed with entries inflating or inflated and never taken: it ends, and nothing leaks.
  for (const std::size_t count : {0, 1, 2}) {
    const std::vector<std::string> read = takeAll(zip, true, count);
    EXPECT_EQ(read, std::vector<std::string>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(count)));
  }
}

}  // namespace
}  // namespace langexport
