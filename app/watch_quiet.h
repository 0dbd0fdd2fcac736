#pragma once
// Waiting for a burst of changes to end: one save of a workbook writes, renames and removes
// several files, and should lead to one export. Times are monotonic nanoseconds.
#include <cstdint>

namespace langexport {

constexpr std::int64_t kQuietNanoseconds = 300'000'000;

struct QuietTimer {
  std::int64_t quietNanoseconds = kQuietNanoseconds;
  bool pending = false;          // a change has come since the last run began
  std::int64_t lastChangeAt = 0;  // when the latest change was seen
};

// A change counted at `now`.
void noteChange(QuietTimer& timer, std::int64_t now);

// Whether a run is due: changes are pending and none has come for the quiet interval.
bool runDue(const QuietTimer& timer, std::int64_t now);

// How long to wait for more changes before a run could be due: the rest of the quiet
// interval while changes are pending, else `idleMilliseconds`. Rounded up, at least 0.
int waitMilliseconds(const QuietTimer& timer, std::int64_t now, int idleMilliseconds);

// A run begins: changes up to here are in it; later ones make another run.
void noteRunStarted(QuietTimer& timer);

}  // namespace langexport
