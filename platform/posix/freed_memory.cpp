#include "platform/freed_memory.h"

// A C library header first: it is what defines __GLIBC__, which the test below asks.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace langexport {

void giveBackFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

void shareOneHeap() {
#if defined(__GLIBC__)
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace langexport
