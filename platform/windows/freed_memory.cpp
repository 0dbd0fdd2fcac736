#include "platform/freed_memory.h"

#include <malloc.h>

namespace langexport {

bool giveBackFreedMemory() { return ::_heapmin() == 0; }

// The process heap is one heap for every thread already.
bool shareOneHeap() { return false; }

}  // namespace langexport
