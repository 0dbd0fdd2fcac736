#include "project/workbook_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/freed_memory.h"
#include "platform/processors.h"
#include "project/load_estimate.h"
#include "project/out_of_memory.h"

namespace langexport {
namespace {

// Workbook i lives in slot i % slots.size(); a slot's read buffer and its workbook's cell
// chunks are reused by every workbook that passes through it, so their memory is faulted
// in once, not per workbook.
struct Slot {
  LoadedWorkbook loaded;
  bool ready = false;  // loaded and not yet handed back by the caller
  bool inFlight = false;  // taken by a loader and not yet handed back
  std::uint64_t estimate = 0;  // what it is taken to cost while in flight
  std::uint64_t kept = 0;  // what its reused buffers held when last loaded (slotKeeps)
};

// What a slot's reused buffers hold: the read buffer's room and the workbook's cell chunks.
std::uint64_t slotKeeps(const LoadedWorkbook& loaded) {
  std::uint64_t bytes = loaded.buffer.capacity;
  for (const CellChunk& chunk : loaded.book.cellChunks) bytes += chunk.size * sizeof(Cell);
  return bytes;
}

struct Pipeline {
  const std::vector<std::string>& names;
  const MappingTable& mappings;
  const std::function<void(const LoadedWorkbook&)>& prepare;
  DecodeOptions decoding;
  std::uint64_t inFlightBytes;
  std::uint64_t keptBytes;  // what the slots' reused buffers may hold together between workbooks
  std::vector<Slot> slots;
  std::mutex lock;
  std::condition_variable changed;
  std::size_t nextToLoad = 0;  // the next workbook a loader takes
  std::size_t handedBack = 0;  // workbooks the caller is done with
  bool stop = false;
};

// How many workbooks past the one being taken the system is asked to read into its cache:
// with a cold cache the disk then reads on while both loaders decode, instead of waiting for
// the next read. The ahead-read bytes sit in the system's file cache, not in this process.
// Measured on the large benchmark project, page cache dropped (5 alternating rounds): the
// export 0.29 s with no hint, 0.23 s with 2 ahead, 0.22 s with 4, 0.23 s with 8 or 16.
constexpr std::size_t kReadAhead = 4;

// Called once for each workbook as it is taken, in order: asks for the one kReadAhead
// places on and, with the first, for all those before that.
void hintAhead(const std::vector<std::string>& names, std::size_t taken) {
  const std::size_t from = taken == 0 ? 1 : taken + kReadAhead;
  for (std::size_t k = from; k <= taken + kReadAhead && k < names.size(); ++k) hintWillRead(workbookPath(names[k]));
}

// Prepares a loaded workbook; one whose preparing does not fit is dropped.
void prepareLoaded(LoadedWorkbook& loaded, const std::function<void(const LoadedWorkbook&)>& prepare) {
  // A workbook whose preparing does not fit is dropped as one whose loading did not; what
  // `prepare` stored for it was never stored, as the failure left it before.
  if (prepare && !runsWithinMemory([&] { prepare(loaded); })) {
    dropForLackOfMemory(loaded.load, loaded.buffer, loaded.book);
  }
}

void loadInto(LoadedWorkbook& loaded, std::size_t index, const std::string& name, const MappingTable& mappings,
              const std::function<void(const LoadedWorkbook&)>& prepare, const DecodeOptions& decoding) {
  loaded.index = index;
  loaded.name = name;
  loaded.load = loadWorkbook(name, mappings, loaded.buffer, loaded.book, decoding);
  prepareLoaded(loaded, prepare);
}

// What the workbooks in flight are taken to cost together: all of them, or only those
// before workbook `before` in the order of use. Under the lock.
std::uint64_t bytesInFlight(const Pipeline& pipeline, std::size_t before = SIZE_MAX) {
  std::uint64_t bytes = 0;
  for (const Slot& slot : pipeline.slots) {
    if (slot.inFlight && slot.loaded.index < before) bytes += slot.estimate;
  }
  return bytes;
}

bool anyInFlightBefore(const Pipeline& pipeline, std::size_t before) {
  for (const Slot& slot : pipeline.slots) {
    if (slot.inFlight && slot.loaded.index < before) return true;
  }
  return false;
}

// The size of workbook `index`'s file now, as its estimate before it is read (0 when it
// cannot be known: its reading will say why).
std::uint64_t fileEstimate(const Pipeline& pipeline, std::size_t index) {
  std::uint64_t size = 0;
  if (!fileSize(workbookPath(pipeline.names[index]), size).ok()) return 0;
  return size;
}

// Whether a workbook of `estimate` may be taken beside those in flight. Under the lock.
bool admits(const Pipeline& pipeline, std::uint64_t estimate) {
  const std::uint64_t held = bytesInFlight(pipeline);
  return held == 0 || (held <= pipeline.inFlightBytes && estimate <= pipeline.inFlightBytes - held);
}

void runLoader(Pipeline& pipeline) {
  std::unique_lock<std::mutex> held(pipeline.lock);
  // The file size of the next workbook to take, asked once for each.
  std::size_t sized = SIZE_MAX;
  std::uint64_t nextSize = 0;
  for (;;) {
    // A workbook may be taken once the one before it in its slot was handed back, and while
    // its file leaves room beside the workbooks in flight.
    pipeline.changed.wait(held, [&pipeline, &sized, &nextSize] {
      if (pipeline.stop || pipeline.nextToLoad >= pipeline.names.size()) return true;
      if (pipeline.nextToLoad >= pipeline.handedBack + pipeline.slots.size()) return false;
      if (sized != pipeline.nextToLoad) {
        sized = pipeline.nextToLoad;
        nextSize = fileEstimate(pipeline, sized);
      }
      return admits(pipeline, nextSize);
    });
    if (pipeline.stop || pipeline.nextToLoad >= pipeline.names.size()) return;
    const std::size_t index = pipeline.nextToLoad++;
    Slot& slot = pipeline.slots[index % pipeline.slots.size()];
    LoadedWorkbook& loaded = slot.loaded;
    loaded.index = index;
    loaded.name = pipeline.names[index];
    slot.inFlight = true;
    slot.estimate = nextSize;
    held.unlock();
    hintAhead(pipeline.names, index);
    loaded.load = readWorkbookFile(loaded.name, loaded.buffer, loaded.book);
    // Its bytes weighed, it is decoded once that leaves room beside the workbooks before it
    // (which never wait for it, so this wait ends).
    const std::uint64_t estimate = estimateOfRead(loaded.buffer.bytes());
    held.lock();
    slot.estimate = estimate;
    pipeline.changed.wait(held, [&pipeline, index, estimate] {
      const std::uint64_t before = bytesInFlight(pipeline, index);
      return pipeline.stop || !anyInFlightBefore(pipeline, index) ||
             (before <= pipeline.inFlightBytes && estimate <= pipeline.inFlightBytes - before);
    });
    if (pipeline.stop) return;
    held.unlock();
    decodeWorkbookFile(loaded.load, pipeline.mappings, loaded.buffer, loaded.book, pipeline.decoding);
    prepareLoaded(loaded, pipeline.prepare);
    const std::uint64_t kept = slotKeeps(loaded);
    held.lock();
    slot.kept = kept;
    slot.ready = true;
    pipeline.changed.notify_all();
  }
}

void loadOneByOne(const std::vector<std::string>& names, const MappingTable& mappings,
                  const std::function<void(const LoadedWorkbook&)>& prepare,
                  const std::function<bool(const LoadedWorkbook&)>& use, const DecodeOptions& decoding) {
  LoadedWorkbook loaded;
  for (std::size_t index = 0; index < names.size(); ++index) {
    hintAhead(names, index);
    loadInto(loaded, index, names[index], mappings, prepare, decoding);
    if (!use(loaded)) return;
  }
}

// Whether the slots' reused buffers hold more than they may keep between workbooks. Under the lock.
bool keepsTooMuch(const Pipeline& pipeline) {
  std::uint64_t kept = 0;
  for (const Slot& slot : pipeline.slots) kept += slot.kept;
  return kept > pipeline.keptBytes;
}

// The loader threads, stopped and joined however the caller's walk ends (a stop, or a failed
// allocation in `use` on its way to the command's edge).
struct Loaders {
  Pipeline& pipeline;
  std::vector<std::thread> threads;

  ~Loaders() {
    {
      std::lock_guard<std::mutex> held(pipeline.lock);
      pipeline.stop = true;
      pipeline.changed.notify_all();
    }
    for (std::thread& loader : threads) loader.join();
  }
};

}  // namespace

// Measured on the large benchmark project (15-core machine, perf stat -r 10, taskset): on one
// processor one loader beats two (0.258 -> 0.246 s: no second thread taking turns); on eight,
// eight loaders take its .xlsx twin from 0.215 to 0.130 s, while the XML Spreadsheet 2003
// project stays near 0.15 s as on two: the calling thread, exporting each workbook in list
// order, is then the bound. What the workbooks in flight and the slots' buffers hold is
// bounded by bytes, not by the count, so every processor gets its loader up to eight: on 15
// processors, the large project's export took 0.10-0.13 s at a peak of 72 MiB with eight and
// 0.15-0.20 s at 80-110 MiB with sixteen (more threads faulting in memory of their own).
int defaultLoaderCount() { return std::clamp(usableProcessors(), 1, kMostLoaders); }

PipelineShape pipelineShapeFor(int loaders) {
  PipelineShape shape;
  shape.loaders = std::max(loaders, 0);
  shape.inFlight = static_cast<std::size_t>(shape.loaders) + 1;
  return shape;
}

PipelineShape defaultPipelineShape() {
  // One loader a processor, one workbook more in flight: while the caller uses one workbook,
  // the next ones are read and decoded, so that a loader done early with a small workbook goes
  // on to the next instead of waiting for the one in use to be handed back. Measured on the
  // two-core benchmark machine (two loaders) (large project, 21 alternating rounds): the export 222 -> 194 ms and
  // the check 209 -> 187 ms against two in flight, for 3% more processor time. On 15
  // processors (large project, export): 1, 2, 4 and 8 loaders 0.25, 0.14, 0.11 and 0.12 s at
  // peaks of 25, 33, 52 and 72 MiB, all within the budget (138 MiB there): past four, the
  // calling thread writing the tables in list order is the bound (0.057 s of 0.10 s with
  // eight, waiting for workbooks 0.02 s).
  return pipelineShapeFor(defaultLoaderCount());
}

void forEachLoadedWorkbook(const std::vector<std::string>& names, const MappingTable& mappings,
                           const std::function<bool(const LoadedWorkbook&)>& use, const PipelineShape& shape) {
  forEachLoadedWorkbook(names, mappings, nullptr, use, shape);
}

void forEachLoadedWorkbook(const std::vector<std::string>& names, const MappingTable& mappings,
                           const std::function<void(const LoadedWorkbook&)>& prepare,
                           const std::function<bool(const LoadedWorkbook&)>& use, const PipelineShape& shape) {
  if (shape.loaders <= 0) return loadOneByOne(names, mappings, prepare, use, shape.decoding);
  if (names.empty()) return;
  // No more loaders than workbooks: the ones past that would only start and end.
  const std::size_t loaderCount = std::min(static_cast<std::size_t>(shape.loaders), names.size());
  DecodeOptions decoding = shape.decoding;
  // A zipped workbook's parts inflate on threads of their own only where processors are left
  // for them beside the loaders. Measured on the large benchmark project's .xlsx twin, on two
  // processors: 0.15 s with the two loaders alone, 0.18 s with their helpers; on 15: 0.16 s
  // alone and 0.12 s with them. A single workbook (one loader) gains on two: 0.15 -> 0.12 s.
  if (static_cast<std::size_t>(usableProcessors()) <= loaderCount) decoding.inflateAheadFrom = SIZE_MAX;
  Pipeline pipeline{names,
                    mappings,
                    prepare,
                    decoding,
                    shape.inFlightBytes,
                    shape.keptBytes,
                    std::vector<Slot>(std::max<std::size_t>(shape.inFlight, 1)),
                    {},
                    {},
                    0,
                    0,
                    false};
  Loaders loaders{pipeline, {}};
  loaders.threads.reserve(loaderCount);
  for (std::size_t k = 0; k < loaderCount; ++k) {
    try {
      loaders.threads.emplace_back(runLoader, std::ref(pipeline));
    } catch (const std::system_error&) {
      break;  // a system out of threads: the loaders there are do the work
    }
  }
  if (loaders.threads.empty()) return loadOneByOne(names, mappings, prepare, use, shape.decoding);

  for (std::size_t index = 0; index < names.size(); ++index) {
    Slot& slot = pipeline.slots[index % pipeline.slots.size()];
    {
      std::unique_lock<std::mutex> held(pipeline.lock);
      pipeline.changed.wait(held, [&slot] { return slot.ready; });
    }
    const bool goOn = use(slot.loaded);
    // Each slot's buffers are reused by the workbooks after (their memory paged in once), but
    // only while the slots together keep no more than their share of the budget: past it, the
    // one just used gives its memory back (to the system, not only to the heap, where the next
    // workbook's larger buffers would not fit the hole), so that more loaders never mean more
    // memory. Measured on the large project with eight loaders: a peak of 72 MiB against 83
    // when every slot kept its buffers, and 0.12 s against 0.09 s, paging memory in again
    // (sixty-four loaders: 96 MiB against 422).
    bool giveBack = false;
    {
      std::lock_guard<std::mutex> held(pipeline.lock);
      giveBack = keepsTooMuch(pipeline);
      if (giveBack) slot.kept = 0;
    }
    if (giveBack) {
      slot.loaded.buffer = ReadBuffer{};
      slot.loaded.book = Workbook{};
      giveBackFreedMemory();
    }
    std::lock_guard<std::mutex> held(pipeline.lock);
    slot.ready = false;
    slot.inFlight = false;
    slot.estimate = 0;
    pipeline.handedBack = index + 1;
    if (!goOn) pipeline.stop = true;
    pipeline.changed.notify_all();
    if (!goOn) break;
  }
}

}  // namespace langexport
