#pragma once
// The first line a run prints: local date and time, zone, and a monotonic reading.
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace langexport {

// The whole start line, line feed included, e.g.
// "2026-12-15 07:18:02.5 +0800 CST m=+0.000000001\n".
// `monotonicNanos` is printed as given; the caller adds the one nanosecond past its origin.
std::string formatStartLine(const LocalTime& now, std::int64_t monotonicNanos);

}  // namespace langexport
