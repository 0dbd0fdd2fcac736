#include "workbook/workbook.h"

#include <cstdint>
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

namespace {

// Copies `text` (not empty) to `to`. Most texts kept are a few bytes (counts, words): those
// are copied in place as two loads that may overlap, with no call.
inline void copyText(char* to, std::string_view text) {
  const std::size_t n = text.size();
  const char* from = text.data();
  if (n >= 4 && n <= 8) {
    std::uint32_t head = 0, tail = 0;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n >= 2 && n < 4) {
    std::uint16_t head = 0, tail = 0;
    std::memcpy(&head, from, 2);
    std::memcpy(&tail, from + n - 2, 2);
    std::memcpy(to, &head, 2);
    std::memcpy(to + n - 2, &tail, 2);
  } else if (n == 1) {
    *to = *from;
  } else {
    std::memcpy(to, from, n);
  }
}

}  // namespace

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
  copyText(copy, text);
  excel.textStoreUsed += text.size();
  return {copy, text.size()};
}

}  // namespace langexport
