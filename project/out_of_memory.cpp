#include "project/out_of_memory.h"

#include <new>
#include <stdexcept>

namespace langexport {

bool runsWithinMemory(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    // A size past what a container can hold at all: an allocation that could never succeed.
    return false;
  }
}

std::string notEnoughMemoryToRead(std::string_view path) {
  return std::string(path).append(": not enough memory to read it");
}

std::string notEnoughMemoryLine(std::string_view what) {
  return std::string("error: not enough memory (").append(what).append(")\n");
}

}  // namespace langexport
