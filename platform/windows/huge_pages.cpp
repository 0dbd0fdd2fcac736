/*
 * Does nothing with the given range; both arguments are ignored.
 */
#include "platform/huge_pages.h"

namespace langexport {

void adviseHugePages(void* data, std::size_t bytes) {
  (void)data;
  (void)bytes;
}

}  // namespace langexport
