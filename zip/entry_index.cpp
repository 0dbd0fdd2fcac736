/*
 * Orders and searches positions into the caller's entry vector, without moving the entries. The
 * binary search in findByName relies on the order entriesByName made with the same comparison, so
 * the two must change together. The overlap check ignores names and works on byte spans alone.
 */
#include "zip/entry_index.h"

#include <algorithm>

namespace langexport {
namespace {

// Bytes of 0x80 and up pass unchanged and, being unsigned, sort after ASCII even where char is
// signed.
unsigned char lowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// <0, 0, >0 as `a` sorts before, with or after `b`, ASCII case aside.
int compareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < common; ++k) {
    const unsigned char x = lowerAscii(a[k]);
    const unsigned char y = lowerAscii(b[k]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::vector<std::uint32_t> entriesByName(const std::vector<ZipEntry>& entries) {
  std::vector<std::uint32_t> order(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
  // Stable because "A.xml" and "a.xml" compare equal, and findByName returns the leftmost of such
  // a run.
  std::stable_sort(order.begin(), order.end(), [&entries](std::uint32_t a, std::uint32_t b) {
    return compareIgnoringCase(entries[a].name, entries[b].name) < 0;
  });
  return order;
}

const ZipEntry* findByName(const std::vector<ZipEntry>& entries, const std::vector<std::uint32_t>& byName,
                           std::string_view name) {
  const auto first = std::lower_bound(byName.begin(), byName.end(), name, [&entries](std::uint32_t k, std::string_view n) {
    return compareIgnoringCase(entries[k].name, n) < 0;
  });
  // The search stops at the first name not before `name`, which may be a different one.
  if (first == byName.end() || compareIgnoringCase(entries[*first].name, name) != 0) return nullptr;
  return &entries[*first];
}

ZipFailure checkEntriesApart(std::string_view bytes, const std::vector<ZipEntry>& entries) {
  // Each entry's span: from its local header to the end of its bytes, or just its first byte
  // where the header is not there to say how long it is.
  struct Span {
    std::uint64_t from;
    std::uint64_t to;
    std::size_t entry;
  };
  std::vector<Span> spans;
  spans.reserve(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const ZipEntry& entry = entries[k];
    const std::uint64_t local = entry.localHeader;
    std::uint64_t end = local + 1;
    if (std::uint64_t data = 0; entryDataOffset(bytes, entry, data)) {
      // Clamped, since a sum that wrapped would give a small end and hide an overlap.
      end = entry.compressedSize > UINT64_MAX - data ? UINT64_MAX : data + entry.compressedSize;
    }
    spans.push_back(Span{local, end, k});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.from != b.from ? a.from < b.from : a.entry < b.entry;
  });
  for (std::size_t k = 1; k < spans.size(); ++k) {
    // Neighbours suffice: a span reaching any later start also passes the next one. `to` is
    // exclusive, so 0-50 then 50-80 passes, while 0-51 then 50-80 fails.
    if (spans[k - 1].to > spans[k].from) {
      // Later in the directory, which may be the earlier one in the bytes.
      const std::size_t later = std::max(spans[k - 1].entry, spans[k].entry);
      return ZipFailure{true, entries[later].name, "the entry's bytes overlap another entry's (the archive is damaged)"};
    }
  }
  return {};
}

}  // namespace langexport
