// The floor an .xlsx export is measured against: the same files read into memory and every
// part of every archive inflated, one after another on one core, with the library the tool
// inflates with. Files that are no zip archive (the mapping workbook) are only read.
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zip/zip_archive.h"

namespace {

// Processor time of the whole process. Unlike the wall clock, it leaves out time spent waiting for
// the disk.
double cpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads a little-endian number of up to 4 bytes, starting from the highest: the bytes 34 12 (hex)
// give 0x1234. The cast to unsigned char stops bytes above 0x7F from being sign-extended. The
// caller must keep at + width within the string.
std::uint32_t le(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return v;
}

struct Totals {
  std::size_t files = 0, archives = 0, parts = 0, compressed = 0, inflated = 0, plain = 0, largest = 0;
  int failures = 0;
};

// Inflates every entry of the archive `bytes` into `out`, reused from part to part.
void inflateAll(const std::string& bytes, libdeflate_decompressor* d, std::vector<char>& out, Totals& t) {
  langexport::ZipArchive archive;
  // An archive that does not open counts as one failure and adds nothing to the archive or byte
  // totals.
  if (!langexport::openZip(bytes, archive).ok()) {
    ++t.failures;
    return;
  }
  std::size_t inflated = 0;
  for (const langexport::ZipEntry& e : archive.entries) {
    const std::size_t header = static_cast<std::size_t>(e.localHeader);
    // A local header has 30 fixed bytes, with the name length at offset 26 and the extra-field
    // length at 28, and the data follows both fields. A header at 0 with a 19-byte name and no
    // extra field puts the data at 49.
    const std::size_t data = header + 30 + le(bytes, header + 26, 2) + le(bytes, header + 28, 2);
    // The buffer only grows, so later parts and passes seldom pay for an allocation.
    if (out.size() < e.size) out.resize(static_cast<std::size_t>(e.size));
    std::size_t produced = 0;
    const libdeflate_result r =
        e.method == 0 ? (std::copy_n(bytes.data() + data, e.size, out.data()), produced = e.size, LIBDEFLATE_SUCCESS)
                      : libdeflate_deflate_decompress(d, bytes.data() + data, e.compressedSize, out.data(), e.size, &produced);
    // Given a pointer for the produced size, libdeflate reports success even when the output is
    // short, so the size is compared as well.
    if (r != LIBDEFLATE_SUCCESS || produced != e.size) ++t.failures;
    inflated += produced;
    ++t.parts;
  }
  ++t.archives;
  t.compressed += bytes.size();
  t.inflated += inflated;
  // The largest single archive, counted as its file bytes plus its inflated bytes.
  t.largest = std::max(t.largest, bytes.size() + inflated);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: langexport_inflate_floor [--repeat N] FILE...\n");
    return 2;
  }
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::vector<char> out;
  Totals t;
  double best = 1e300, bestCpu = 1e300;
  for (int r = 0; r < repeat; ++r) {
    // Starting afresh in each pass makes the printed counts describe one pass, not the sum of the
    // repeats.
    t = Totals{};
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      // Reading falls inside the timed span. The extra parentheses keep this from being parsed as
      // a function declaration.
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ++t.files;
      if (bytes.starts_with("PK\x03\x04")) inflateAll(bytes, d, out, t);
      else t.plain += bytes.size();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The two minima are kept apart, so they may come from different passes.
    best = std::min(best, took.count());
    bestCpu = std::min(bestCpu, cpuSeconds() - cpuStart);
  }
  libdeflate_free_decompressor(d);
  std::printf("files=%zu archives=%zu parts=%zu compressed=%zu inflated=%zu plain=%zu largest=%zu seconds=%.6f cpu_seconds=%.6f failures=%d\n",
              t.files, t.archives, t.parts, t.compressed, t.inflated, t.plain, t.largest, best, bestCpu, t.failures);
  return t.failures ? 1 : 0;
}
