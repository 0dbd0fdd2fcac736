#pragma once
// The reader's inner loop: how far a run of bytes needs no closer look.
#include <cstddef>

namespace langexport {

// Returns the first position from `i` (at most `n`) whose byte is `a`, `b` or `c`, a control
// byte other than tab and line feed (so a carriage return stops it too), or a byte of 0x80
// and above. Every other byte is plain printable ASCII that stands for itself.
std::size_t skipPlain(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

// The same answer, one byte at a time; the portable path and the reference for the fast one.
std::size_t skipPlainBytewise(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

// Like skipPlain, but also passes over the three-byte UTF-8 sequences that make up most
// Chinese text: a lead byte E1..EF other than ED (and EF not followed by BF), then two
// continuation bytes. Such a sequence is always a character XML allows. Any other byte of
// 0x80 and above stops it, for the careful check to judge.
std::size_t skipText(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

// The same answer, one byte at a time.
std::size_t skipTextBytewise(const char* s, std::size_t i, std::size_t n, char a, char b, char c);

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

}  // namespace langexport
