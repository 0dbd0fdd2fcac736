// An entry read through EntryStream against the same entry read whole by readEntry: the same
// bytes and the same failure, for entries of every shape and every fault, read in rooms of 1,
// 7, 4096 and 1 MiB bytes, inflating in read() and on a thread of its own; and a reader that
// stops early, on an entry far larger than what the stream holds.
#include "zip/entry_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testkit/deflate_repeat.h"
#include "testkit/zip_writer.h"
#include "tests/support/library_deflate.h"
#include "tests/support/shared_corpus.h"
#include "tests/support/test_random.h"

#if defined(__linux__) && defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define LANGEXPORT_ADDRESS_LIMITS 1
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#endif

namespace langexport {
namespace {

namespace fs = std::filesystem;
using testkit::ZipItem;
using testkit::zipArchive;
using testkit::zipItem;

const std::size_t kRooms[] = {1, 7, 4096, std::size_t{1} << 20};

std::string noise(std::size_t size, std::uint32_t seed) {
  testing::TestRandom random{seed};
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

std::string sheetLike(std::size_t size, std::uint32_t seed) {
  std::string out;
  testing::TestRandom random{seed};
  for (unsigned row = 1; out.size() < size; ++row) {
    out += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\" t=\"s\"><v>" +
           std::to_string(random() % 3000) + "</v></c><c r=\"B" + std::to_string(row) + "\" t=\"inlineStr\"><is><t>" +
           noise(random() % 12, random()) + "</t></is></c></row>";
  }
  out.resize(size);
  return out;
}

ZipItem libraryItem(std::string name, std::string bytes, int level) {
  ZipItem item = zipItem(std::move(name), std::move(bytes));
  item.deflated = testing::libraryDeflate(item.bytes, level);
  return item;
}

// What reading an entry came to: its bytes, or its failure's entry and reason.
std::string outcome(const ZipFailure& failure, std::string bytes) {
  return failure.ok() ? bytes : "failed: " + failure.entry + ": " + failure.reason;
}

std::string whole(const ZipArchive& zip, const ZipEntry& entry) {
  ZipBytes bytes;
  const ZipFailure failure = readEntry(zip, entry, bytes);
  return outcome(failure, std::string(bytes.view()));
}

std::string streamed(const ZipArchive& zip, const ZipEntry& entry, bool ahead, std::size_t room) {
  EntryStream stream(zip, entry, ahead);
  EXPECT_EQ(stream.size(), entry.size);
  std::string bytes;
  std::vector<char> buffer(room);
  for (;;) {
    const std::size_t given = stream.read(buffer.data(), room);
    if (given == 0) break;
    EXPECT_LE(given, room);
    bytes.append(buffer.data(), given);
    if (bytes.size() > entry.size) break;
  }
  EXPECT_EQ(stream.read(buffer.data(), room), 0u);  // and it stays over
  return outcome(stream.failure(), std::move(bytes));
}

// Every entry of `zip`, every room, both ways, against readEntry.
void expectSameAsWhole(const ZipArchive& zip, std::size_t roomOneUpTo = 400000) {
  for (const ZipEntry& entry : zip.entries) {
    const std::string expected = whole(zip, entry);
    for (const bool ahead : {false, true}) {
      for (const std::size_t room : kRooms) {
        if (room == 1 && entry.size > roomOneUpTo) continue;
        const std::string got = streamed(zip, entry, ahead, room);
        EXPECT_TRUE(got == expected) << entry.name << (ahead ? ", ahead" : "") << ", room " << room << ": "
                                     << got.substr(0, 120) << " against " << expected.substr(0, 120);
      }
    }
  }
}

TEST(EntryStream, EveryShapeReadsAsReadEntryReadsIt) {
  std::vector<ZipItem> items;
  items.push_back(zipItem("empty", ""));
  ZipItem storedItem = zipItem("stored", sheetLike(300000, 1));
  storedItem.method = 0;
  items.push_back(storedItem);
  ZipItem emptyStored = zipItem("empty stored", "");
  emptyStored.method = 0;
  items.push_back(emptyStored);
  items.push_back(zipItem("stored blocks", sheetLike(200000, 2)));
  items.push_back(libraryItem("dynamic", sheetLike(3 << 20, 3), 6));
  items.push_back(libraryItem("fast", sheetLike(1 << 20, 4), 1));
  items.push_back(libraryItem("tiny, fixed", "<v>1</v>", 6));
  items.push_back(libraryItem("incompressible", noise(150000, 5), 6));
  const std::string period = noise(32768, 6);
  items.push_back(libraryItem("distance 32768", period + period + period + "end", 9));
  items.push_back(testkit::repeatedItem("long matches", {"<sheetData>", "<row/>", 500000, "</sheetData>"}));
  items.push_back(testkit::repeatedItem("a byte over and over", {"", "x", 5000000, ""}));
  const std::string archive = zipArchive(items);
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  expectSameAsWhole(zip);
}

TEST(EntryStream, EveryFaultFailsAsReadEntryFails) {
  const std::string text = sheetLike(2 << 20, 7);
  std::vector<ZipItem> items;
  ZipItem cut = libraryItem("cut short", text, 6);
  cut.deflated->resize(cut.deflated->size() / 2);
  items.push_back(cut);
  ZipItem lyingLow = libraryItem("lying low", text, 6);
  lyingLow.declaredSize = text.size() - 1000;
  items.push_back(lyingLow);
  ZipItem lyingHigh = libraryItem("lying high", text, 6);
  lyingHigh.declaredSize = text.size() + 1;
  items.push_back(lyingHigh);
  ZipItem badCrc = libraryItem("bad crc", text, 6);
  badCrc.declaredCrc = testkit::crc32Of(text) ^ 1;
  items.push_back(badCrc);
  ZipItem storedBadCrc = zipItem("stored bad crc", "abc");
  storedBadCrc.method = 0;
  storedBadCrc.declaredCrc = 5;
  items.push_back(storedBadCrc);
  ZipItem damaged = libraryItem("damaged", text, 6);
  (*damaged.deflated)[damaged.deflated->size() / 3] ^= 0x55;
  (*damaged.deflated)[damaged.deflated->size() / 3 + 1] ^= 0x77;
  items.push_back(damaged);
  ZipItem junk = zipItem("junk", "0123456789");
  junk.deflated = "\xff\xff\xff\xff";
  items.push_back(junk);
  ZipItem method = zipItem("method 12", "text");
  method.method = 12;
  items.push_back(method);
  ZipItem storedSizes = zipItem("stored sizes differ", "text");
  storedSizes.method = 0;
  storedSizes.declaredSize = 3;
  items.push_back(storedSizes);
  ZipItem bomb = zipItem("bomb", "x");
  bomb.deflated = "\x4b\x04\x00";
  bomb.declaredSize = 1032 * 3 + 1;
  items.push_back(bomb);
  ZipItem repeatedCut = testkit::repeatedItem("endless", {"", "<row/>", 400000, ""});
  repeatedCut.declaredSize = 100000;
  items.push_back(repeatedCut);
  const std::string archive = zipArchive(items);
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  // What the directory says wrongly of an entry that is otherwise fine.
  ZipEntry encrypted = zip.entries[0];
  encrypted.name = "encrypted";
  encrypted.flags |= 1;
  ZipEntry huge = zip.entries[0];
  huge.name = "huge";
  huge.size = (std::uint64_t{1} << 30) + 1;
  huge.compressedSize = std::uint64_t{1} << 30;
  ZipEntry noHeader = zip.entries[1];
  noHeader.name = "no local header";
  noHeader.localHeader += 3;
  ZipEntry outside = zip.entries[1];
  outside.name = "outside";
  outside.compressedSize = archive.size();
  for (const ZipEntry& entry : {encrypted, huge, noHeader, outside}) zip.entries.push_back(entry);
  for (const ZipEntry& entry : zip.entries) ASSERT_NE(whole(zip, entry).rfind("failed: ", 0), std::string::npos) << entry.name;
  expectSameAsWhole(zip, 0);
}

TEST(EntryStream, AheadOnlyWhenAskedAndNeeded) {
  const std::string archive = zipArchive({zipItem("a", "abc"), [] {
                                            ZipItem bad = zipItem("b", "abc");
                                            bad.method = 3;
                                            return bad;
                                          }()});
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  EXPECT_TRUE(EntryStream(zip, zip.entries[0], true).ahead());
  EXPECT_FALSE(EntryStream(zip, zip.entries[0], false).ahead());
  EXPECT_FALSE(EntryStream(zip, zip.entries[1], true).ahead());  // refused before any inflating
  char none = 0;
  EntryStream stream(zip, zip.entries[0], true);
  EXPECT_EQ(stream.read(&none, 0), 0u);
  EXPECT_TRUE(stream.failure().ok());
}

TEST(EntryStream, ReaderThatStopsEarlyOnAHugeEntry) {
  // 1 GiB from a file of about 10 MB would take seconds to inflate whole: destroying the stream
  // after a few reads must stop its thread at once, and it holds only its chunks meanwhile.
  const std::string archive = zipArchive({testkit::repeatedItem("huge", {"<row>", "<c/>", (std::uint64_t{1} << 28) - 4, "</row>"})});
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  for (const std::size_t reads : {0, 1, 5, 3000}) {
    EntryStream stream(zip, zip.entries[0], true);
    std::vector<char> buffer(4096);
    std::string start;
    for (std::size_t k = 0; k < reads; ++k) start.append(buffer.data(), stream.read(buffer.data(), buffer.size()));
    EXPECT_EQ(start.substr(0, std::min<std::size_t>(start.size(), 9)), std::string("<row><c/>").substr(0, std::min<std::size_t>(start.size(), 9)));
    EXPECT_EQ(start.size(), reads * 4096);
  }
}

TEST(EntryStream, LargeEntryReadThroughToItsEnd) {
  const testkit::RepeatedText text{"<sheetData>", "<row r=\"1\"><c><v>7</v></c></row>", 4000000, "</sheetData>"};
  const std::string archive = zipArchive({testkit::repeatedItem("large", text)});
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  // The plain way, and rings of one chunk, the usual few and many (the thread far ahead).
  const std::pair<bool, std::size_t> ways[] = {
      {false, EntryStream::kChunks}, {true, 1}, {true, EntryStream::kChunks}, {true, 16}};
  for (const auto& [ahead, chunks] : ways) {
    EntryStream stream(zip, zip.entries[0], ahead, chunks);
    std::vector<char> buffer(std::size_t{1} << 20);
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    for (std::size_t given; (given = stream.read(buffer.data(), buffer.size())) > 0; size += given) {
      crc = zipCrc32Update(crc, {buffer.data(), given});
    }
    EXPECT_TRUE(stream.failure().ok()) << stream.failure().reason << " (ring of " << chunks << ")";
    EXPECT_EQ(size, testkit::repeatedSize(text)) << "ring of " << chunks;
    EXPECT_EQ(crc, testkit::repeatedCrc32(text)) << "ring of " << chunks;
  }
}

#ifdef LANGEXPORT_ADDRESS_LIMITS
// The child's side: the stream read ahead with `margin` bytes of address space to spare; the
// exit status says how it went (0: the thread's allocation failed in read()).
[[noreturn]] void readUnderLimit(const ZipArchive& zip, std::size_t margin) {
  // Blocks this large are mapped afresh, where the limit holds.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) _exit(9);
  std::fclose(statm);
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + margin;
  const rlimit held{limit, limit};
  if (setrlimit(RLIMIT_AS, &held) != 0) _exit(9);
  std::unique_ptr<EntryStream> stream;
  try {
    stream = std::make_unique<EntryStream>(zip, zip.entries[0], true);
  } catch (const std::bad_alloc&) {
    _exit(3);  // no room for the decoder yet
  }
  if (!stream->ahead()) _exit(3);  // nor for the thread
  char buffer[4096];
  try {
    while (stream->read(buffer, sizeof buffer) > 0) {
    }
    _exit(stream->failure().ok() ? 4 : 5);
  } catch (const std::bad_alloc&) {
  } catch (...) {
    _exit(6);
  }
  // Every read after it fails alike: none says the entry is over.
  try {
    stream->read(buffer, sizeof buffer);
  } catch (const std::bad_alloc&) {
    _exit(0);
  }
  _exit(7);
}

// In a child held to an address space that leaves room for the thread's stack but not for all
// its chunks: the allocation that fails on the thread fails in the reader's read(), as it would
// have inflating there. Where the room is found is tried in steps (what the stack and the heap
// take differs between systems; glibc's allocator is told to map each chunk afresh). Linux
// Release builds only: a sanitizer's shadow memory does not fit such a limit.
TEST(EntryStream, AllocationFailingOnTheThreadFailsInRead) {
  // Each try in a fresh process (the test program started again for it), whose heap holds no
  // memory freed by the tests before, which the thread could take under the limit.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string archive = zipArchive({testkit::repeatedItem("large", {"", "<row/>", 2000000, ""})});
  ZipArchive zip;
  ASSERT_TRUE(openZip(archive, zip).ok());
  int last = -1;
  const auto record = [&last](int status) {
    last = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    return true;
  };
  for (std::size_t margin = 1 << 20; margin <= (std::size_t{24} << 20); margin += 256 << 10) {
    EXPECT_EXIT(readUnderLimit(zip, margin), record, "");
    ASSERT_NE(last, 5) << "a failure other than the allocation's, at " << margin;
    ASSERT_NE(last, 6) << "an exception other than the allocation's, at " << margin;
    ASSERT_NE(last, 7) << "a read after the allocation failed said the entry was over";
    ASSERT_NE(last, 9) << "no limit could be set";
    ASSERT_NE(last, 100) << "the child ended by a signal at " << margin;
    if (last == 0 || last == 4) break;
  }
  EXPECT_EQ(last, 0) << "no limit let the thread start and then failed its chunks";
}
#else
TEST(EntryStream, AllocationFailingOnTheThreadFailsInRead) {
  GTEST_SKIP() << "an address-space limit is tried in Linux Release builds without sanitizers only";
}
#endif

// The corpus's .xlsx files, as their producers deflated them.
class EntryStreamCorpus : public ::testing::Test {
 protected:
  const fs::path corpus = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xlsx";
  void SetUp() override { LANGEXPORT_NEED_SHARED(fs::is_directory(corpus), corpus.string()); }
};

TEST_F(EntryStreamCorpus, EveryPartReadsAsReadEntryReadsIt) {
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(corpus)) {
    const std::string extension = item.path().extension().string();
    if (!item.is_regular_file() || (extension != ".xlsx" && extension != ".xlsm")) continue;
    std::ifstream in(item.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZipArchive zip;
    if (!openZip(bytes, zip).ok()) continue;  // the damaged ones say so before any entry is read
    SCOPED_TRACE(item.path().string());
    expectSameAsWhole(zip);
    ++files;
  }
  EXPECT_GT(files, 10u);
}

}  // namespace
}  // namespace langexport
