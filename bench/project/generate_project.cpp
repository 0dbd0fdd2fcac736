// Writes a realistic project folder for benchmarking the export: the mapping
// workbook, the workbook list and data workbooks as Excel saves them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "out_file.h"
#include "plan.h"
#include "workbook_writer.h"

namespace fs = std::filesystem;
using namespace genproject;

namespace {

// Ends the process with status 2 and does not return, so callers need no return after it.
void usage() {
  std::fprintf(stderr,
               "usage: langexport_genproject --out DIR [--size large|medium|small] [--workbooks N] [--rows N] [--seed N] [--languages 3]\n"
               "  large: 72 workbooks x 2000 rows (~310 MB, ~297 MB of it selected), medium: 24 x 2000 (~100 MB),\n"
               "  small: 9 x 1000 (~20 MB); --rows is the average data rows of a mapped worksheet;\n"
               "  --languages 3 gives every mapped worksheet its names in three mapped language columns\n");
  std::exit(2);
}

// Replaces all the options but carries the seed over, so a --seed given before --size survives.
// The number of languages falls back to its default here, which is why main sets it after parsing.
// An unknown size leaves the options untouched and returns false.
bool applySize(const std::string& size, Options& o) {
  if (size == "large") o = Options{72, 2000, o.seed};
  else if (size == "medium") o = Options{24, 2000, o.seed};
  else if (size == "small") o = Options{9, 1000, o.seed};
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  applySize("large", opt);
  std::string out;
  // -1 means "not given". The numbers are held aside until all arguments are read, so "--rows 500
  // --size small" and the reverse order both end with 9 workbooks of 500 rows.
  int workbooks = -1, rows = -1, languages = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Every option takes a value, so a last argument standing alone leads to the usage text.
    if (i + 1 >= argc) usage();
    std::string v = argv[++i];
    if (a == "--out") out = v;
    else if (a == "--size") { if (!applySize(v, opt)) usage(); }
    else if (a == "--workbooks") workbooks = std::atoi(v.c_str());
    else if (a == "--rows") rows = std::atoi(v.c_str());
    else if (a == "--seed") opt.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--languages") languages = std::atoi(v.c_str());
    else usage();
  }
  if (out.empty()) usage();
  // Zero is accepted as a real count; a negative value counts as not given and leaves the preset
  // in force.
  if (workbooks >= 0) opt.workbooks = workbooks;
  if (rows >= 0) opt.rows = rows;
  if (languages != 1 && languages != 3) usage();
  opt.languages = languages;

  try {
    ProjectPlan plan = planProject(opt);
    fs::path root(out);
    fs::path design = root / "策划脚本";
    fs::path tools = root / "工具库文件";
    fs::create_directories(design / "clientConfig");
    fs::create_directories(tools / "client_csv_config");
    for (const std::string& f : plan.tableFolders) fs::create_directories(tools / "client_csv_config" / f);

    std::size_t total = writeMappingWorkbook((design / "clientConfig" / "language.xml").string(), plan.mappings, opt.seed);
    // The listed bytes start from the mapping workbook's size, while the largest size considers
    // listed workbooks only.
    std::size_t largest = 0, listedBytes = total;
    int listed = 0;
    for (const WorkbookPlan& w : plan.workbooks) {
      fs::path p = design / w.path;
      // Planned paths contain folders, some of them nested, so the parents must exist before the
      // workbook is opened for writing.
      fs::create_directories(p.parent_path());
      std::size_t n = writeWorkbook(p.string(), w);
      total += n;
      if (w.listed) {
        ++listed;
        listedBytes += n;
        if (n > largest) largest = n;
      }
    }
    {
      // The inner block ends the list file's lifetime before the summary is printed.
      OutFile list((tools / "LuaConfig.txt").string());
      list << "-- 客户端导出列表";
      list.endl();
      for (const std::string& line : plan.listLines) {
        list << line;
        list.endl();
      }
    }
    std::printf("workbooks %d (listed %d), mapping rows %zu, list lines %zu\n", opt.workbooks, listed,
                plan.mappings.size(), plan.listLines.size());
    std::printf("bytes %zu (listed + mapping %zu), largest listed workbook %zu\n", total, listedBytes, largest);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "langexport_genproject: %s\n", e.what());
    return 1;
  }
  return 0;
}
