// Inflating a worksheet-shaped part: the deflate library's whole-buffer call (inflateExact)
// beside our decoder into rooms of 1 MiB, and EntryStream (with its CRC) read in the plain way
// and ahead, by a reader that does nothing and by one that works on each byte. All report
// inflated bytes per second.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/decode/excel_like_workbook.h"
#include "testkit/zip_writer.h"
#include "zip/deflate_decoder.h"
#include "zip/entry_stream.h"
#include "zip/inflate.h"
#include "zip/zip_archive.h"

namespace {

using namespace langexport;

// An .xlsx worksheet's rows: shared-string and number cells with styles, as Excel writes them.
std::string worksheetXml(std::size_t size) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet><sheetData>";
  // The generator starts from a fixed seed and its unsigned arithmetic wraps, so every run builds
  // the same text and figures from different runs can be compared.
  std::uint32_t x = 12345;
  // The size is a floor, tested before each row: the text passes it by up to one row, and the
  // closing tags come on top.
  for (unsigned row = 1; out.size() < size; ++row) {
    out += "<row r=\"" + std::to_string(row) + "\" spans=\"1:5\" x14ac:dyDescent=\"0.2\">";
    for (const char column : {'A', 'B', 'C', 'D', 'E'}) {
      x = x * 1103515245u + 12345u;
      out += "<c r=\"";
      out += column;
      out += std::to_string(row);
      // Column A counts up by one, 100001 in row 1 and 100002 in row 2, while the other four
      // columns hold scattered indexes from 0 to 39999. The shift drops the generator's low eight
      // bits, which repeat after short cycles and would make the text pack too well.
      if (column == 'A') out += "\" s=\"3\"><v>" + std::to_string(100000 + row) + "</v></c>";
      else out += "\" s=\"1\" t=\"s\"><v>" + std::to_string((x >> 8) % 40000) + "</v></c>";
    }
    out += "</row>";
  }
  return out + "</sheetData></worksheet>";
}

// One input in each form the benchmarks read: plain, as a bare deflate stream, and as an archive.
// `zip` stays unopened until streamOf opens it over `archive`.
struct Stream {
  std::string text;
  std::string compressed;
  std::string archive;
  ZipArchive zip;
};

// The archive's entry is handed the very bytes kept in `compressed`, so the bare-stream and the
// archive benchmarks inflate the same deflate data.
Stream makeStream(std::string text) {
  Stream s;
  s.text = std::move(text);
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  // The buffer is first sized for the worst case, so the compressor cannot run out of room and
  // return 0; the second resize cuts it to the length really written.
  s.compressed.resize(libdeflate_deflate_compress_bound(c, s.text.size()));
  s.compressed.resize(libdeflate_deflate_compress(c, s.text.data(), s.text.size(), s.compressed.data(), s.compressed.size()));
  libdeflate_free_compressor(c);
  testkit::ZipItem item = testkit::zipItem("sheet.xml", s.text);
  item.deflated = s.compressed;
  s.archive = testkit::zipArchive({item});
  return s;
}

const Stream& streamOf(int which) {
  // The first call builds both inputs, whichever one it asks for. The benchmarks call this ahead
  // of their timed loops, so the building is not measured.
  static const Stream sheet = [] {
    Stream s = makeStream(worksheetXml(32u << 20));
    openZip(s.archive, s.zip);
    return s;
  }();
  static const Stream spreadsheet = [] {
    Stream s = makeStream(bench::excelLikeWorkbook(32u << 20));
    openZip(s.archive, s.zip);
    return s;
  }();
  return which == 0 ? sheet : spreadsheet;
}

void label(benchmark::State& state, const Stream& s) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.text.size()));
  state.counters["MB"] = static_cast<double>(s.text.size()) / 1e6;
  // Plain size over compressed size: 32 MiB packed into 4 MiB gives 8. The "MB" counter is
  // decimal, so the same 32 MiB shows as about 33.6.
  state.counters["ratio"] = static_cast<double>(s.text.size()) / static_cast<double>(s.compressed.size());
  state.SetLabel(state.range(0) == 0 ? "xlsx worksheet" : "XML Spreadsheet 2003");
}

void libraryWhole(benchmark::State& state) {
  const Stream& s = streamOf(static_cast<int>(state.range(0)));
  // Allocated and zeroed once, before timing, so the loop measures inflating into memory already
  // in use.
  const std::unique_ptr<char[]> out = std::make_unique<char[]>(s.text.size());
  for (auto _ : state) {
    if (inflateExact(s.compressed, out.get(), s.text.size()) != InflateStatus::Ok) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.get());
  }
  label(state, s);
}

void decoderInRooms(benchmark::State& state) {
  const Stream& s = streamOf(static_cast<int>(state.range(0)));
  std::vector<char> room(std::size_t{1} << 20);
  for (auto _ : state) {
    DeflateDecoder decoder(s.compressed, s.text.size());
    // A return of 0 ends the loop on failure as well as at the end, so the status has to be asked
    // afterwards. Each call overwrites the room, and 32 MiB of text takes at least 32 calls.
    while (decoder.produce(room.data(), room.size()) > 0) {
    }
    if (decoder.status() != InflateStatus::Ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(room.data());
  }
  label(state, s);
}

void readEntryWhole(benchmark::State& state) {
  const Stream& s = streamOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Declared inside the loop, so every round starts with an empty result, and setting it up and
    // releasing it count in the time, unlike in libraryWhole.
    ZipBytes bytes;
    if (!readEntry(s.zip, s.zip.entries[0], bytes).ok()) state.SkipWithError("readEntry failed");
    benchmark::DoNotOptimize(bytes.data);
  }
  label(state, s);
}

// A reader that does some work on each byte, as a worksheet reader does: a hash of them,
// about a byte a cycle, so that inflating ahead has something to overlap with.
std::uint32_t readerWork(const char* bytes, std::size_t size, std::uint32_t hash) {
  // Each step needs the hash of the step before, so the bytes must be worked through one after
  // another.
  for (std::size_t k = 0; k < size; ++k) hash = (hash ^ static_cast<unsigned char>(bytes[k])) * 16777619u;
  return hash;
}

void entryStream(benchmark::State& state, bool ahead, bool work) {
  const Stream& s = streamOf(static_cast<int>(state.range(0)));
  std::vector<char> room(std::size_t{1} << 16);
  // Carried through all rounds and given to DoNotOptimize after the last; without that use the
  // compiler could drop the reader's work.
  std::uint32_t hash = 2166136261u;
  for (auto _ : state) {
    EntryStream stream(s.zip, s.zip.entries[0], ahead);
    for (std::size_t given; (given = stream.read(room.data(), room.size())) > 0;) {
      if (work) hash = readerWork(room.data(), given, hash);
    }
    if (!stream.failure().ok()) state.SkipWithError("stream failed");
    benchmark::DoNotOptimize(room.data());
  }
  benchmark::DoNotOptimize(hash);
  label(state, s);
}
void entryStreamPlain(benchmark::State& state) { entryStream(state, false, false); }
void entryStreamAhead(benchmark::State& state) { entryStream(state, true, false); }
void entryStreamPlainWithReaderWork(benchmark::State& state) { entryStream(state, false, true); }
void entryStreamAheadWithReaderWork(benchmark::State& state) { entryStream(state, true, true); }

}  // namespace

BENCHMARK(libraryWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(decoderInRooms)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readEntryWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(entryStreamPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Measured by wall clock: by default the rate rests on the calling thread's CPU time, which leaves
// out time spent waiting and work done on other threads.
BENCHMARK(entryStreamAhead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(entryStreamPlainWithReaderWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(entryStreamAheadWithReaderWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
