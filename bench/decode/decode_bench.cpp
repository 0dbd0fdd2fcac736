// decodeWorkbook on an Excel-shaped workbook of several megabytes, beside pugixml's parse
// of the same bytes (when pugixml is at hand). Both report bytes per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/decode/excel_like_workbook.h"
#include "workbook/decode_workbook.h"

#ifdef LANGEXPORT_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

// The workbook is built once, on the first call, and every later call returns the same string, so
// the benchmarks compare on identical input. Callers fetch it before their timing loop, which
// keeps the building out of the measured time.
const std::string& workbookBytes() {
  static const std::string bytes = langexport::bench::excelLikeWorkbook(8u << 20);
  return bytes;
}

void decodeWorkbookBench(benchmark::State& state) {
  const std::string& bytes = workbookBytes();
  std::size_t cells = 0;
  for (auto _ : state) {
    // A fresh Workbook in each iteration puts its construction and destruction inside the measured
    // time.
    langexport::Workbook book;
    const langexport::DecodeFailure failure = langexport::decodeWorkbook(bytes, book);
    if (!failure.ok()) {
      state.SkipWithError(langexport::describeDecodeFailure(bytes, failure).c_str());
      // SkipWithError does not leave the loop by itself, so the function has to return here.
      return;
    }
    // Reset each time, so that the counter reports the cells of one decode and not a sum over
    // iterations.
    cells = 0;
    for (const auto& sheet : book.sheets) {
      for (const auto& row : sheet.rows) cells += row.cells().size();
    }
    benchmark::DoNotOptimize(book);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(decodeWorkbookBench)->Name("decodeWorkbook")->Unit(benchmark::kMillisecond);

// Only the worksheet a run asks for keeps its rows; the rest are checked and passed over.
void decodeOneSheetBench(benchmark::State& state) {
  const std::string& bytes = workbookBytes();
  // The filter keeps a worksheet only when its name equals this one exactly.
  const langexport::SheetFilter keep = [](std::string_view name) { return name == "语言表3"; };
  for (auto _ : state) {
    langexport::Workbook book;
    benchmark::DoNotOptimize(langexport::decodeWorkbook(bytes, book, keep));
    benchmark::DoNotOptimize(book);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(decodeOneSheetBench)->Name("decodeWorkbook/oneSheetKept")->Unit(benchmark::kMillisecond);

#ifdef LANGEXPORT_BENCH_PUGIXML
void pugixmlBench(benchmark::State& state) {
  const std::string& bytes = workbookBytes();
  for (auto _ : state) {
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so the shared bytes stay unchanged for the next
    // iteration; naming the encoding spares pugixml from detecting it.
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
      state.SkipWithError(result.description());
      return;
    }
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(pugixmlBench)->Name("pugixml/load_buffer")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
