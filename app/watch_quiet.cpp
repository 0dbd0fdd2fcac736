/*
 * Decides when a burst of changes is over, from times the caller passes in. Each noted change
 * restarts the quiet interval.
 */
#include "app/watch_quiet.h"

#include <algorithm>

namespace langexport {

void noteChange(QuietTimer& timer, std::int64_t now) {
  timer.pending = true;
  timer.lastChangeAt = now;
}

bool runDue(const QuietTimer& timer, std::int64_t now) {
  return timer.pending && now - timer.lastChangeAt >= timer.quietNanoseconds;
}

int waitMilliseconds(const QuietTimer& timer, std::int64_t now, int idleMilliseconds) {
  if (!timer.pending) return std::max(idleMilliseconds, 0);
  const std::int64_t left = timer.lastChangeAt + timer.quietNanoseconds - now;
  if (left <= 0) return 0;
  // With 400,000 ns left, rounding down would give 0 and make the caller spin; this gives 1 ms.
  return static_cast<int>((left + 999'999) / 1'000'000);
}

void noteRunStarted(QuietTimer& timer) { timer.pending = false; }

}  // namespace langexport
