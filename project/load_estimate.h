#pragma once
// What a workbook in flight is taken to cost, for the pipeline's admission: before it is read,
// its file's size; once read, its bytes and, for a zip archive, what its parts declare they
// inflate to together.
#include <cstdint>
#include <string_view>

namespace langexport {

// The estimate of a workbook whose file's bytes are `bytes`.
std::uint64_t estimateOfRead(std::string_view bytes);

}  // namespace langexport
