/*
 * Counts the processors in the process's affinity mask, or else the system's active ones.
 */
#include "platform/processors.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace langexport {

int usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    return std::popcount(static_cast<std::uintptr_t>(process));
  }
  // The mask is zero when threads span several processor groups; a failed count still gives 1.
  const DWORD active = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return active > 0 ? static_cast<int>(active) : 1;
}

}  // namespace langexport
