#pragma once
// The XML reader's inner loops: how far a run of bytes needs no closer look. Each fast
// scan has a byte-at-a-time twin that gives the same answer.
#include <cstddef>

namespace langexport {

// Returns the first position from `i` (at most `n`) whose byte is `a`, `b` or `c`, a control
// byte other than tab and line feed (so a carriage return stops it too), or a byte of 0x80
// and above. Every other byte is plain printable ASCII that stands for itself.
std::size_t skipPlain(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

// The same answer, one byte at a time; the portable path and the reference for the fast one.
std::size_t skipPlainBytewise(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

// The first position from i (at most n) whose byte is '<', '&', ']', below 0x20 (tab and
// line feed included), or of 0x80 and above but not part of a three-byte UTF-8 sequence
// led by E1..EF other than ED (and EF not followed by BF): such a sequence, most of
// Chinese text, is always a character XML allows. Any other byte needs a closer look.
std::size_t textStop(const char* s, std::size_t i, std::size_t n);

// The same answer, 32 bytes at a time where the processor has AVX2 (checked at run
// time); worth it for texts longer than a few blocks.
std::size_t textStopWide(const char* s, std::size_t i, std::size_t n);

// The same answer, one byte at a time; the portable path and the reference for the others.
std::size_t textStopBytewise(const char* s, std::size_t i, std::size_t n);

// Character data from i: as textStop, but passing over tabs and line feeds.
std::size_t skipText(const char* s, std::size_t i, std::size_t n);

// The same answer, one byte at a time.
std::size_t skipTextBytewise(const char* s, std::size_t i, std::size_t n);

// Returns the first position from `i` (at most `n`) whose byte is not XML white space
// (space, tab, line feed, carriage return), and sets `sawReturn` when a carriage return
// stands before it. Mostly the line end and indent between two tags.
std::size_t skipSpaceRun(const char* s, std::size_t i, std::size_t n, bool& sawReturn);

// The same answer, one byte at a time.
std::size_t skipSpaceRunBytewise(const char* s, std::size_t i, std::size_t n, bool& sawReturn);

// Returns the first position from `i` (at most `n`) whose byte is `a` or `b`.
std::size_t findEither(const char* s, std::size_t i, std::size_t n, char a, char b);

// The same answer, one byte at a time.
std::size_t findEitherBytewise(const char* s, std::size_t i, std::size_t n, char a, char b);

// How many of the `n` bytes from `s` are `c`: the line feeds a window drops, counted at the
// pace of copying them.
std::size_t countByte(const char* s, std::size_t n, char c);

// The same answer, one byte at a time.
std::size_t countByteBytewise(const char* s, std::size_t n, char c);

}  // namespace langexport
