#include "workbook/workbook.h"

#include <cstring>

namespace langexport {

Sheet makeSheet(std::string_view name, const std::vector<std::vector<Cell>>& rows) {
  Sheet sheet;
  sheet.name = name;
  std::size_t total = 0;
  for (const auto& row : rows) total += row.size();
  // Reserve first so that no span below is left pointing at a moved buffer.
  sheet.cellStore.reserve(total);
  for (const auto& row : rows) sheet.cellStore.insert(sheet.cellStore.end(), row.begin(), row.end());
  std::size_t first = 0;
  for (const auto& row : rows) {
    const std::size_t position = sheet.rows.size();
    sheet.rows.push_back(Row{sheet.cellStore.data() + first, static_cast<std::uint32_t>(row.size()),
                             static_cast<std::int32_t>(position + 1), position});
    first += row.size();
  }
  sheet.rowCount = sheet.rows.size();
  return sheet;
}

// Small texts share chunks of this size; a larger one gets a chunk of its own, placed
// before the shared chunk in use so that textStore.back() stays the one being filled.
constexpr std::size_t kTextChunk = 64 * 1024;

void keepStorage(Workbook& excel, std::unique_ptr<char[]> storage) {
  if (excel.textStore.empty()) {
    excel.textStore.push_back(std::move(storage));
    excel.textStoreUsed = kTextChunk;  // not a shared chunk: the next small text starts one
  } else {
    excel.textStore.insert(excel.textStore.end() - 1, std::move(storage));
  }
}

std::string_view keepText(Workbook& excel, std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kTextChunk / 4) {
    auto own = std::make_unique_for_overwrite<char[]>(text.size());
    std::memcpy(own.get(), text.data(), text.size());
    const char* copy = own.get();
    keepStorage(excel, std::move(own));
    return {copy, text.size()};
  }
  if (excel.textStore.empty() || kTextChunk - excel.textStoreUsed < text.size()) {
    excel.textStore.push_back(std::make_unique_for_overwrite<char[]>(kTextChunk));
    excel.textStoreUsed = 0;
  }
  char* copy = excel.textStore.back().get() + excel.textStoreUsed;
  std::memcpy(copy, text.data(), text.size());
  excel.textStoreUsed += text.size();
  return {copy, text.size()};
}

}  // namespace langexport
