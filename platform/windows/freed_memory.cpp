/*
 * Asks the C runtime to return unused heap memory to Windows.
 */
#include "platform/freed_memory.h"

#include <malloc.h>

namespace langexport {

void giveBackFreedMemory() { ::_heapmin(); }

}  // namespace langexport
