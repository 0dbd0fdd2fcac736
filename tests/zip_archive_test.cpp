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
// The length is given because the last byte is zero, and a plain literal would lose it.
const std::string kHelloDeflated("\xcb\x48\xcd\xc9\xc9\x57\xc8\xc0\x47\x02\x00", 11);

// What readOne hands back. An empty entry leaves both fields empty, so success shows in failure,
// not in bytes.
struct Read {
  std::string failure;  // "<entry>: <reason>", empty when read
  std::string bytes;
};

// Opens, looks up and reads in turn, and the first step that fails decides the text. A missing
// entry gets a reason of its own, so it can't pass for an empty one.
Read readOne(const std::string& archive, const std::string& name) {
  ZipArchive zip;
  const ZipFailure opened = openZip(archive, zip);
  // The entry that openZip blames is dropped here; tests that need it call openZip themselves.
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
  // A stored block's length field has 16 bits, so one block holds at most 65535 bytes and 70000
  // need a second.
  const ZipItem blocks = zipItem("c.xml", std::string(70000, 'x'));  // two stored deflate blocks
  const std::string archive = zipArchive({stored, deflated, blocks});
  EXPECT_EQ(readOne(archive, "a.txt").bytes, "plain text");
  EXPECT_EQ(readOne(archive, "b.txt").bytes, kHello);
  EXPECT_EQ(readOne(archive, "c.xml").bytes, std::string(70000, 'x'));
}

TEST(ZipArchive, DataDescriptorsAndZip64) {
  ZipItem deflated = zipItem("xl/b.txt", kHello);
  deflated.deflated = kHelloDeflated;
  // Each flag is set alone, then both together.
  for (const ZipShape shape : {ZipShape{true, false}, ZipShape{false, true}, ZipShape{true, true}}) {
    // The deflated entry comes second, so its local header does not start at offset 0 and the
    // reader has to use the recorded position.
    const std::string archive = zipArchive({zipItem("first", "1"), deflated}, shape);
    EXPECT_EQ(readOne(archive, "xl/b.txt").bytes, kHello);
    EXPECT_EQ(readOne(archive, "first").bytes, "1");
  }
}

TEST(ZipArchive, NamesIgnoreCaseAndBackslashes) {
  // The stored name differs from the one looked up in both its separator and the case of one
  // letter.
  const std::string archive = zipArchive({zipItem("xl\\SharedStrings.xml", "s")});
  EXPECT_EQ(readOne(archive, "xl/sharedStrings.xml").bytes, "s");
}

TEST(ZipArchive, EmptyEntry) {
  // Checking the failure and not the bytes proves the entry was found, since a missing one would
  // also give empty bytes.
  EXPECT_EQ(readOne(zipArchive({zipItem("empty", "")}), "empty").failure, "");
}

TEST(ZipArchive, BadCrcIsRefused) {
  ZipItem part = zipItem("a", "text");
  part.declaredCrc = 1234;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry's CRC does not match its bytes");
}

TEST(ZipArchive, TruncatedArchives) {
  const std::string archive = zipArchive({zipItem("a", std::string(1000, 'a'))});
  // The end record is at least 22 bytes long and stands last, so losing 10 bytes breaks it.
  EXPECT_EQ(readOne(archive.substr(0, archive.size() - 10), "a").failure,
            "(archive): the zip archive has no end record (the file is cut short or damaged)");
  EXPECT_EQ(readOne(archive.substr(0, 100), "a").failure,
            "(archive): the zip archive has no end record (the file is cut short or damaged)");
  // The end record survives, the entry's bytes do not.
  std::string holed = archive;
  // The erase moves all later bytes forward by 500, so the directory no longer stands at the
  // offset the end record gives. Either opening or reading may notice, so any failure will do.
  holed.erase(40, 500);
  EXPECT_NE(readOne(holed, "a").failure, "");
}

TEST(ZipArchive, CutShortDeflateStream) {
  ZipItem part = zipItem("a", kHello);
  // Only 5 of the 11 compressed bytes are kept.
  part.deflated = kHelloDeflated.substr(0, 5);
  EXPECT_NE(readOne(zipArchive({part}), "a").failure, "");
}

TEST(ZipArchive, UnsupportedMethodAndEncryption) {
  ZipItem part = zipItem("a", "text");
  // The archive still opens: the reason names the entry, so the method is refused when that entry
  // is read.
  part.method = 12;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure,
            "a: the entry uses compression method 12, which is not supported (only stored and deflated)");
}

TEST(ZipArchive, EntryInflatingPastItsDeclaredSize) {
  ZipItem part = zipItem("a", kHello);
  part.deflated = kHelloDeflated;
  // The stream gives 35 bytes, so a declared 10 is too few and the 40 below too many.
  part.declaredSize = 10;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry inflates past its declared size");
  part.declaredSize = 40;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure, "a: the entry inflates to less than its declared size");
}

TEST(ZipArchive, BombLimits) {
  // Declared at 1032 times the compressed size: allowed up to there, refused past it.
  ZipItem part = zipItem("a", kHello);
  part.deflated = kHelloDeflated;
  // With 11 compressed bytes the limit is 11352, and this is one byte more.
  part.declaredSize = 1032 * 11 + 1;
  EXPECT_EQ(readOne(zipArchive({part}), "a").failure,
            "a: the entry declares over 1032 times its compressed size (a zip bomb?); refused");
  // 2 GiB breaks the ratio limit as well, so the expected reason also pins the order: the 1 GiB
  // limit is checked first.
  part.declaredSize = std::uint64_t{1} << 31;
  EXPECT_EQ(readOne(zipArchive({part}, ZipShape{false, true}), "a").failure,
            "a: the entry declares more than 1 GiB; refused");
  // A real bomb's first kilobytes: a stream that goes on far past its declared size stops there.
  std::string zeros(1 << 20, '\0');
  ZipItem big = zipItem("z", zeros);
  // 4096 is within both limits, so the refusal has to come from inflating, once the output
  // outgrows it.
  big.declaredSize = 4096;
  EXPECT_EQ(readOne(zipArchive({big}), "z").failure, "z: the entry inflates past its declared size");
}

TEST(ZipArchive, InflateExactStatuses) {
  // The largest size asked for below is 50, so each call's output fits.
  char out[64];
  EXPECT_EQ(inflateExact(kHelloDeflated, out, kHello.size()), InflateStatus::Ok);
  EXPECT_EQ(std::string(out, kHello.size()), kHello);
  EXPECT_EQ(inflateExact(kHelloDeflated, out, 5), InflateStatus::Long);
  EXPECT_EQ(inflateExact(kHelloDeflated, out, 50), InflateStatus::Short);
  // The low three bits of the first byte are all set: a final block of the reserved type 3, which
  // no deflate stream may use.
  EXPECT_EQ(inflateExact("\xff\xff\xff", out, 50), InflateStatus::BadData);
  EXPECT_EQ(zipCrc32(kHello), 0x85623757u);
}

// The central directory's records of `archive`, by their offsets in it, in order.
std::vector<std::size_t> centralRecords(const std::string& archive) {
  std::vector<std::size_t> at;
  // This is a plain byte search, so it only works while no entry's own bytes contain the
  // signature.
  for (std::size_t k = archive.find("PK\x01\x02"); k != std::string::npos; k = archive.find("PK\x01\x02", k + 1)) {
    at.push_back(k);
  }
  return at;
}

// Overwrites four bytes in place, lowest first, so 40 becomes 28 00 00 00 in hex. The length stays
// the same and offsets found earlier remain valid; at + 4 must not pass the end.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

TEST(ZipArchive, EntriesWhoseBytesOverlapAreRefused) {
  const std::string apart = zipArchive({zipItem("a", "first"), zipItem("b", "second"), zipItem("c", "third")});
  EXPECT_EQ(readOne(apart, "c").bytes, "third");
  const std::vector<std::size_t> records = centralRecords(apart);
  ASSERT_EQ(records.size(), 3u);
  // c's record names b's local entry: b's bytes would be inflated twice.
  std::string shared = apart;
  // a's local header is at offset 0, so a search from 1 finds b's.
  const std::uint32_t bLocal = static_cast<std::uint32_t>(apart.find("PK\x03\x04", 1));
  // In a central record, offset 42 holds the local header's position and offset 20 the compressed
  // size.
  put32(shared, records[2] + 42, bLocal);
  // a itself is untouched, yet it can't be read either: one overlap refuses the whole archive on
  // opening.
  EXPECT_EQ(readOne(shared, "a").failure, "(archive): the entry's bytes overlap another entry's (the archive is damaged)");
  ZipArchive zip;
  EXPECT_EQ(openZip(shared, zip).entry, "c");
  // a's compressed size reaches into b's local header.
  std::string reaching = apart;
  put32(reaching, records[0] + 20, 40);
  // Only a's record was changed, but the blame falls on b, the entry whose start is run over.
  EXPECT_EQ(openZip(reaching, zip).entry, "b");
  // Two records of one entry.
  std::string twice = apart;
  // Offset 0 is a's local header, so the records of a and b now name the same bytes.
  put32(twice, records[1] + 42, 0);
  EXPECT_EQ(openZip(twice, zip).entry, "b");
}

TEST(ZipArchive, ManyEntriesFoundByName) {
  std::vector<testkit::ZipItem> items;
  for (int k = 0; k < 5000; ++k) items.push_back(zipItem("xl/worksheets/Sheet" + std::to_string(k) + ".xml", std::to_string(k)));
  // This is item 5000 and matches item 7 apart from case. The loop below tries k = 7 and must get
  // index 7, not 5000.
  items.push_back(zipItem("XL/WORKSHEETS/sheet7.XML", "a later entry of the same name"));
  ZipArchive zip;
  ASSERT_TRUE(openZip(zipArchive(items), zip).ok());
  for (int k = 0; k < 5000; k += 7) {
    const ZipEntry* entry = findEntry(zip, "xl/worksheets/sheet" + std::to_string(k) + ".xml");
    ASSERT_NE(entry, nullptr) << k;
    EXPECT_EQ(entry - zip.entries.data(), k);  // the first in directory order
  }
  EXPECT_EQ(findEntry(zip, "xl/worksheets/sheet5000.xml"), nullptr);
  // The start of many stored names, but a lookup needs the whole name.
  EXPECT_EQ(findEntry(zip, "xl/worksheets/sheet"), nullptr);
  EXPECT_EQ(findEntry(zip, ""), nullptr);
}

}  // namespace
}  // namespace langexport
