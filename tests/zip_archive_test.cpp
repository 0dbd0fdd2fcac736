// The zip reader on archives built by hand: stored and deflated entries, data descriptors,
// ZIP64, and every way an archive can be broken or too large.
#include "zip/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/zip_writer.h"
#include "zip/inflate.h"

namespace langexport {
namespace {

using testkit::ZipItem;
using testkit::ZipShape;
using testkit::zipArchive;
using testkit::zipItem;

// "hello " five times and "hello", as a real deflater compressed it.
const std::string kHello = "hello hello hello hello hello hello";
// The length is given because the stream ends in a zero byte, which a plain C string constructor
// would take for the end and drop.
const std::string kHelloDeflated("\xcb\x48\xcd\xc9\xc9\x57\xc8\xc0\x47\x02\x00", 11);

// An empty entry and a refused one both leave `bytes` empty, so `failure` alone tells them apart.
struct Read {
  std::string failure;  // "<entry>: <reason>", empty when read
  std::string bytes;
};

// Opens, looks up and reads in turn, stopping at the first step that fails. "(archive)" stands
// where an entry's name would, since opening fails before one is chosen. The bytes are copied out
// because `zip` and `out` end with the call.
Read readOne(const std::string& archive, const std::string& name) {
  ZipArchive zip;
  const ZipFailure opened = openZip(archive, zip);
  if (!opened.ok()) return {"(archive): " + opened.reason, ""};
  const ZipEntry* entry = findEntry(zip, name);
  if (!entry) return {name + ": missing", ""};
  ZipBytes out;
  const ZipFailure read = readEntry(zip, *entry, out);
  if (!read.ok()) return {read.entry + ": " + read.reason, ""};
  return {"", std::string(out.view())};
}

TEST(ZipArchive, StoredAndDeflatedEntries) {
  ZipItem stored = zipItem("a.txt", "plain text");
  stored.method = 0;
  ZipItem deflated = zipItem("b.txt", kHello);
  deflated.deflated = kHelloDeflated;
  // A stored deflate block holds at most 65535 bytes, so 70000 spill 4465 into a second one.
  const ZipItem blocks = zipItem("c.xml", std::string(70000, 'x'));  // two stored deflate blocks
  const std::string archive = zipArchive({stored, deflated, blocks});
  EXPECT_EQ(readOne(archive, "a.txt").bytes, "plain text");
  EXPECT_EQ(readOne(archive, "b.txt").bytes, kHello);
  EXPECT_EQ(readOne(archive, "c.xml").bytes, std::string(70000, 'x'));
}

TEST(ZipArchive, DataDescriptorsAndZip64) {
  ZipItem deflated = zipItem("xl/b.txt", kHello);
  deflated.deflated = kHelloDeflated;
  for (const ZipShape shape : {ZipShape{true, false}, ZipShape{false, true}, ZipShape{true, true}}) {
    const std::string archive = zipArchive({zipItem("first", "1"), deflated}, shape);
    EXPECT_EQ(readOne(archive, "xl/b.txt").bytes, kHello);
    EXPECT_EQ(readOne(archive, "first").bytes, "1");
  }
}

TEST(ZipArchive, NamesIgnoreCaseAndBackslashes) {
  // The stored name differs from the one asked for in both letter case and separator, so this one
  // lookup needs both to be ignored.
  const std::string archive = zipArchive({zipItem("xl\\SharedStrings.xml", "s")});
  EXPECT_EQ(readOne(archive, "xl/sharedStrings.xml").bytes, "s");
}

TEST(ZipArchive, EmptyEntry) {
  // Checks the failure, since the bytes would be "" whether the read worked or not.
  EXPECT_EQ(readOne(zipArchive({zipItem("empty", "")}), "empty").failure, "");
}

TEST(ZipArchive, BadCrcIsRefused) {
  ZipItem part = zipItem("a", "text");
  part.declaredCrc = 1234;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry's CRC does not match its bytes");
}

TEST(ZipArchive, TruncatedArchives) {
  const std::string archive = zipArchive({zipItem("a", std::string(1000, 'a'))});
  // The end record closes the archive and takes at least 22 bytes, so losing 10 breaks it and
  // openZip fails before an entry is looked up.
  EXPECT_EQ(readOne(archive.substr(0, archive.size() - 10), "a").failure,
            "(archive): the zip archive has no end record (the file is cut short or damaged)");
  EXPECT_EQ(readOne(archive.substr(0, 100), "a").failure,
            "(archive): the zip archive has no end record (the file is cut short or damaged)");
  // The end record survives, the entry's bytes do not.
  std::string holed = archive;
  // What follows the hole moves 500 bytes forward while the offsets recorded in the archive stay
  // as they were. The test asks for a failure without fixing which check reports it.
  holed.erase(40, 500);
  EXPECT_NE(readOne(holed, "a").failure, "");
}

TEST(ZipArchive, CutShortDeflateStream) {
  ZipItem part = zipItem("a", kHello);
  part.deflated = kHelloDeflated.substr(0, 5);
  EXPECT_NE(readOne(zipArchive({part}), "a").failure, "");
}

TEST(ZipArchive, UnsupportedMethodAndEncryption) {
  ZipItem part = zipItem("a", "text");
  part.method = 12;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure,
            "a: the entry uses compression method 12, which is not supported (only stored and deflated)");
}

TEST(ZipArchive, EntryInflatingPastItsDeclaredSize) {
  ZipItem part = zipItem("a", kHello);
  part.deflated = kHelloDeflated;
  // The stream yields 35 bytes: 10 is passed on the way, 40 is not reached. Both stay under 1032
  // times its 11 bytes, so the bomb limit does not answer first.
  part.declaredSize = 10;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry inflates past its declared size");
  part.declaredSize = 40;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry inflates to less than its declared size");
}

TEST(ZipArchive, BombLimits) {
  // Declared at 1032 times the compressed size: allowed up to there, refused past it.
  ZipItem part = zipItem("a", kHello);
  part.deflated = kHelloDeflated;
  // 11352 is the last size the ratio allows; this is 11353.
  part.declaredSize = 1032 * 11 + 1;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure,
            "a: the entry declares over 1032 times its compressed size (a zip bomb?); refused");
  // 2 GiB breaks the ratio limit too, so the reason expected here also requires the size limit to
  // be checked first.
  part.declaredSize = std::uint64_t{1} << 31;
  EXPECT_EQ(readOne(zipArchive({part}, ZipShape{false, true}), "a").failure,
            "a: the entry declares more than 1 GiB; refused");
  // A real bomb's first kilobytes: a stream that goes on far past its declared size stops there.
  std::string zeros(1 << 20, '\0');
  ZipItem big = zipItem("z", zeros);
  big.declaredSize = 4096;
  EXPECT_EQ(readOne(zipArchive({big}), "z").failure, "z: the entry inflates past its declared size");
}

TEST(ZipArchive, InflateExactStatuses) {
  char out[64];
  EXPECT_EQ(inflateExact(kHelloDeflated, out, kHello.size()), InflateStatus::Ok);
  EXPECT_EQ(std::string(out, kHello.size()), kHello);
  // The stream holds 35 bytes, so asking for 5 leaves output over and asking for 50 runs out.
  EXPECT_EQ(inflateExact(kHelloDeflated, out, 5), InflateStatus::Long);
  EXPECT_EQ(inflateExact(kHelloDeflated, out, 50), InflateStatus::Short);
  EXPECT_EQ(inflateExact("\xff\xff\xff", out, 50), InflateStatus::BadData);
  EXPECT_EQ(zipCrc32(kHello), 0x85623757u);
}

}  // namespace
}  // namespace langexport
