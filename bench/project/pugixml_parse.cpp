// The baseline the export is measured against: the same workbook files read into
// memory and parsed into a pugixml DOM with default flags, or only read (the floor).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fs = std::filesystem;

namespace {

// The files a run opens: the mapping workbook, then every file the workbook list
// names. The generator lists a workbook only together with at least one mapped
// worksheet, so this is the tool's selection without decoding the mapping.
std::vector<std::string> listedFiles(const std::string& project) {
  std::vector<std::string> files{project + "/策划脚本/clientConfig/language.xml"};
  std::string text;
  if (std::FILE* f = std::fopen((project + "/工具库文件/LuaConfig.txt").c_str(), "rb")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  std::set<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) names.insert(line.substr(0, colon));
    start = end + 1;
  }
  for (const std::string& n : names) files.push_back(project + "/策划脚本/" + n);
  return files;
}

std::vector<std::string> allFiles(const std::string& project) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(project + "/策划脚本"))
    if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads the whole file into `buf`, reusing its capacity; returns the size or -1.
long long readInto(const std::string& path, std::vector<char>& buf) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return -1;
  }
  std::size_t size = static_cast<std::size_t>(st.st_size);
  if (buf.size() < size) buf.resize(size);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buf.data() + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return static_cast<long long>(got);
}

// By default glibc hands a large freed block back to the system, so every document
// faults its copy and its tree in afresh; that kernel work, not parsing, then
// dominates. Keeping freed memory measures the parser as a long-lived process sees it.
bool keepHeap() {
#ifdef __GLIBC__
  return mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
#else
  return false;
#endif
}

// CPU time of this process: steadier than wall time on a machine shared with other work.
double cpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long minorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

}  // namespace

int main(int argc, char** argv) {
  enum class Mode { Parse, Read, List } mode = Mode::Parse;
  bool all = false, keep = false;
  int repeat = 1;
  std::string project;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--read-only") mode = Mode::Read;
    else if (a == "--list") mode = Mode::List;
    else if (a == "--all") all = true;
    else if (a == "--keep-heap") keep = true;
    else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else if (!a.empty() && a[0] != '-') project = a;
    else {
      std::fprintf(stderr, "usage: langexport_pugixml_baseline [--read-only|--list] [--all] [--keep-heap] [--repeat N] PROJECT_DIR\n");
      return 2;
    }
  }
  if (project.empty()) project.assign(1, '.');
  if (keep && !keepHeap()) {
    std::fprintf(stderr, "--keep-heap: not supported by this C library\n");
    return 2;
  }
  std::vector<std::string> files = all ? allFiles(project) : listedFiles(project);

  if (mode == Mode::List) {
    for (const std::string& f : files) {
      std::error_code ec;
      auto size = fs::file_size(f, ec);
      std::printf("%lld\t%s\n", ec ? -1LL : static_cast<long long>(size), f.c_str());
    }
    return 0;
  }

  std::vector<char> buf;
  double best = 1e300, bestCpu = 1e300;
  long faults = 0;
  long long bytes = 0;
  int failures = 0;
  for (int r = 0; r < repeat; ++r) {
    bytes = 0;
    failures = 0;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = cpuSeconds();
    long faultsStart = minorFaults();
    for (const std::string& f : files) {
      long long n = readInto(f, buf);
      if (n < 0) {
        ++failures;
        continue;
      }
      bytes += n;
      if (mode == Mode::Parse) {
        pugi::xml_document doc;
        pugi::xml_parse_result res = doc.load_buffer(buf.data(), static_cast<std::size_t>(n));
        if (!res) ++failures;
      }
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) faults = minorFaults() - faultsStart;
    best = std::min(best, took.count());
    bestCpu = std::min(bestCpu, cpuSeconds() - cpuStart);
  }
  std::printf("mode=%s%s files=%zu bytes=%lld seconds=%.6f cpu_seconds=%.6f minflt=%ld failures=%d\n",
              mode == Mode::Parse ? "parse" : "read", keep ? "-kept-heap" : "", files.size(), bytes, best, bestCpu, faults, failures);
  return failures ? 1 : 0;
}
