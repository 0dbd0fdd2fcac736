#pragma once
// How far a cell's text runs before a byte that needs a closer look. Three ways to the
// same answer: 16-byte SSE2 blocks, 32-byte AVX2 blocks where the processor has them
// (checked at run time), and one byte at a time, the portable path and the reference.
#include <cstddef>

namespace langexport {

// The first position from i (at most n) whose byte is '<', '&', ']', below 0x20 (tab and
// line feed included), or of 0x80 and above but not part of a three-byte UTF-8 sequence
// led by E1..EF other than ED (and EF not followed by BF), each always a character XML
// allows.
std::size_t cellTextStop(const char* s, std::size_t i, std::size_t n);

// The same answer, 32 bytes at a time where the processor has AVX2; worth it for texts
// longer than a few blocks.
std::size_t cellTextStopWide(const char* s, std::size_t i, std::size_t n);

// The same answer, one byte at a time.
std::size_t cellTextStopBytewise(const char* s, std::size_t i, std::size_t n);

}  // namespace langexport
