// Prints what each selected workbook of a project keeps once decoded (workbook/kept_content.h),
// the largest of them, the data rows the check reads, and the memory budget they give, for
// bench/memory.sh to set beside the peak it measures.
//
// Usage: langexport_kept_content PROJECT_DIR [--each]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "project/load_project.h"
#include "project/memory_budget.h"
#include "workbook/kept_content.h"

namespace {

using namespace langexport;

// Data rows of the kept sheets: every row past the layout's first three (title, header, types).
std::uint64_t dataRows(const Workbook& book) {
  std::uint64_t rows = 0;
  for (const Sheet& sheet : book.sheets) rows += sheet.rows.size() > 3 ? sheet.rows.size() - 3 : 0;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROJECT_DIR [--each]\n", argv[0]);
    return 2;
  }
  const bool each = argc > 2 && std::string_view(argv[2]) == "--each";
  std::error_code failed;
  std::filesystem::current_path(argv[1], failed);
  if (failed) {
    std::fprintf(stderr, "cannot enter %s: %s\n", argv[1], failed.message().c_str());
    return 1;
  }
  ReadBuffer buffer;
  Workbook book;
  DecodeFailure decoded;
  if (loadMappingWorkbook(buffer, book, decoded)) {
    std::fprintf(stderr, "the mapping workbook cannot be read\n");
    return 1;
  }
  std::uint64_t largest = keptContentBytes(book, buffer.bytes());
  std::string largestName = "(the mapping workbook)";
  std::vector<Problem> problems;
  const MappingTable mappings = loadMappings(book, problems);
  ListText list;
  std::set<std::string> selected;
  loadSelection(mappings, buffer, list, selected);
  std::uint64_t rows = 0;
  for (const std::string& name : selected) {
    const WorkbookLoad load = loadWorkbook(name, mappings, buffer, book, DecodeOptions{.dropEmptyCells = true});
    const std::uint64_t kept = load.outOfMemory ? 0 : keptContentBytes(book, buffer.bytes());
    rows += dataRows(book);
    if (each) std::printf("kept %llu %s\n", static_cast<unsigned long long>(kept), name.c_str());
    if (kept > largest) {
      largest = kept;
      largestName = name;
    }
  }
  std::printf("largest_kept=%llu data_rows=%llu budget_run=%llu budget_check=%llu largest=%s\n",
              static_cast<unsigned long long>(largest), static_cast<unsigned long long>(rows),
              static_cast<unsigned long long>(memoryBudgetBytes(largest)),
              static_cast<unsigned long long>(memoryBudgetBytes(largest, rows)), largestName.c_str());
  return 0;
}
