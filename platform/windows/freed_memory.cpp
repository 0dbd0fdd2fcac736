#include "platform/freed_memory.h"

#include <malloc.h>

namespace langexport {

void giveBackFreedMemory() { ::_heapmin(); }

// The process heap is one heap for every thread already.
void shareOneHeap() {}

}  // namespace langexport
