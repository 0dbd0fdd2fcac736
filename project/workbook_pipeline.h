#pragma once
// The selected workbooks, read and decoded ahead of their use on worker threads while the
// caller uses the ones before, and handed to the caller one by one in the selection's order.
// The export run and the check both go through it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/mapping_table.h"
#include "platform/read_buffer.h"
#include "project/load_project.h"
#include "project/memory_budget.h"
#include "workbook/workbook.h"

namespace langexport {

// One selected workbook as loadWorkbook left it: the outcome, the bytes it read (which the
// texts of `book` and a decode failure's offset point into) and what decoded.
struct LoadedWorkbook {
  std::size_t index = 0;  // its place in the names given
  std::string name;
  WorkbookLoad load;
  ReadBuffer buffer;
  Workbook book;
};

// How much runs at once. `loaders` 0 loads each workbook on the calling thread right before
// its use, one at a time, while the system reads the next one into its cache: the plain way,
// which the threaded one must match exactly.
// The commands take pipelineShapeFor(their loaders), which keeps the other defaults.
// `inFlightBytes` bounds what the workbooks in flight are estimated to cost together
// (project/load_estimate.h): a workbook is taken only while its file's size leaves room
// beside the others', and decoded only once its bytes' estimate leaves room beside those of
// the workbooks before it; one alone is always taken. So more loaders never mean more memory.
struct PipelineShape {
  int loaders = 2;           // worker threads reading and decoding
  std::size_t inFlight = 3;  // workbooks held at once (in use, waiting, being loaded); at least 1
  DecodeOptions decoding{.dropEmptyCells = true};  // what decoding keeps (the check asks for the cells' looks)
  std::uint64_t inFlightBytes = kInFlightBytes;
  // What the workbooks' reused buffers (read buffers, cell chunks) may keep together between
  // workbooks; past it, a workbook's buffers are given back once the caller is done with it.
  std::uint64_t keptBytes = kInFlightBytes;
};

// The loaders the export, the check and the watch start unless told otherwise: one for each
// processor the process may use (usableProcessors), at least 1 and at most kMostLoaders.
// More loaders need no more memory (the admission by bytes above keeps them inside the one
// budget), but past eight they were measured no faster and held more (see defaultLoaderCount).
inline constexpr int kMostLoaders = 8;
int defaultLoaderCount();

// `loaders` loaders (0: one by one on the calling thread) and one workbook more in flight
// than loaders, so that the caller's one never holds a loader up.
PipelineShape pipelineShapeFor(int loaders);

// The shape the export and the check use: pipelineShapeFor(defaultLoaderCount()) (see the
// measurements beside it).
PipelineShape defaultPipelineShape();

// Loads every workbook of `names` (as loadWorkbook does) and calls `use` with each, in the
// order of `names`, on the calling thread. `use` returns false to stop: no further workbook
// is handed over, and every worker has ended when this returns. `mappings` must stay
// unchanged until then. The workbook given to `use` is valid only during that call.
void forEachLoadedWorkbook(const std::vector<std::string>& names, const MappingTable& mappings,
                           const std::function<bool(const LoadedWorkbook&)>& use,
                           const PipelineShape& shape = defaultPipelineShape());

// The same, and `prepare` is called with each workbook right after it is loaded, on the
// thread that loaded it, before `use` is called with it: work that needs no other workbook
// is done there, beside the loading of the others. Calls of `prepare` may run at once for
// different workbooks, and beside `use`; whatever one stores for workbook `index`, `use`
// sees when that workbook's turn comes. A workbook past a stop may have been prepared.
void forEachLoadedWorkbook(const std::vector<std::string>& names, const MappingTable& mappings,
                           const std::function<void(const LoadedWorkbook&)>& prepare,
                           const std::function<bool(const LoadedWorkbook&)>& use,
                           const PipelineShape& shape = defaultPipelineShape());

}  // namespace langexport
