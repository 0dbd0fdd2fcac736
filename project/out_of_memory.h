#pragma once
// Running out of memory as a report: an allocation that fails is caught where a step of the
// run begins, what the step built is dropped, and the run says so in one line instead of
// ending at the allocation. These are the only places a failed allocation is caught.
#include <functional>
#include <string>
#include <string_view>

namespace langexport {

// Runs `step`; false when an allocation in it failed. What `step` built may then be half
// made: the caller drops it (its memory is back once the failure left `step`).
bool runsWithinMemory(const std::function<void()>& step);

// The failure text of a file that did not fit in memory: "<path>: not enough memory to read it".
std::string notEnoughMemoryToRead(std::string_view path);

// The report of a run that ran out of memory elsewhere (its tables, the check's index,
// output): "error: not enough memory (<what>)" and a line end.
std::string notEnoughMemoryLine(std::string_view what);

}  // namespace langexport
