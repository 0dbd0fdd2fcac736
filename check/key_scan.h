#pragma once
// One pass over a data row's key: the hash the duplicate-key index keeps and the marks
// that a table cannot show as they stand. Keys are short, so a block scan's setup cost
// more than the key itself; this reads eight bytes at a time, hashing and looking at once.
#include <cstdint>
#include <string_view>

namespace langexport {

struct KeyScan {
  std::uint64_t hash = 0;  // keyHash of the key as it stands
  bool comma = false;      // holds ','
  bool lineBreak = false;  // holds '\n' or '\r'
};

// Reads nothing outside `key`.
KeyScan scanKey(std::string_view key);

// The same answer from keyHash and a search one byte at a time: the plain twin the tests
// hold scanKey to.
KeyScan scanKeyPlain(std::string_view key);

}  // namespace langexport
