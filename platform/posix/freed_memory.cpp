#include "platform/freed_memory.h"

// A C library header first: it is what defines __GLIBC__, which the test below asks.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace langexport {

bool giveBackFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
  return true;
#else
  return false;
#endif
}

bool shareOneHeap() {
#if defined(__GLIBC__)
  return ::mallopt(M_ARENA_MAX, 1) == 1;
#else
  return false;
#endif
}

}  // namespace langexport
