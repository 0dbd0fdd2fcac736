#include "app/start_line.h"

#include <cstdint>

namespace langexport {
namespace {

// Appends `value` in decimal, left-padded with zeros to at least `width` digits.
void appendNumber(std::string& out, std::uint64_t value, int width) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int pad = n; pad < width; ++pad) out += '0';
  while (n > 0) out += digits[--n];
}

std::uint64_t magnitude(std::int64_t value) {
  // Written so that the most negative value does not overflow.
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// "+HHMM" or "-HHMM"; seconds of an offset that is not whole minutes are dropped.
void appendOffset(std::string& out, int offsetSeconds) {
  out += offsetSeconds < 0 ? '-' : '+';
  std::uint64_t minutes = magnitude(offsetSeconds) / 60;
  appendNumber(out, minutes / 60, 2);
  appendNumber(out, minutes % 60, 2);
}

// ".5", ".000123", ".123456789"; nothing at all for a whole second.
void appendFraction(std::string& out, std::int64_t nanosecond) {
  std::uint64_t value = magnitude(nanosecond) % 1000000000;
  if (value == 0) return;
  int width = 9;
  while (value % 10 == 0) {
    value /= 10;
    --width;
  }
  out += '.';
  appendNumber(out, value, width);
}

}  // namespace

std::string formatStartLine(const LocalTime& now, std::int64_t monotonicNanos) {
  std::string line;
  line.reserve(64);
  appendNumber(line, magnitude(now.year), 4);
  line += '-';
  appendNumber(line, magnitude(now.month), 2);
  line += '-';
  appendNumber(line, magnitude(now.day), 2);
  line += ' ';
  appendNumber(line, magnitude(now.hour), 2);
  line += ':';
  appendNumber(line, magnitude(now.minute), 2);
  line += ':';
  appendNumber(line, magnitude(now.second), 2);
  appendFraction(line, now.nanosecond);
  line += ' ';
  appendOffset(line, now.utcOffsetSeconds);
  line += ' ';
  if (now.zoneAbbreviation.empty()) {
    appendOffset(line, now.utcOffsetSeconds);
  } else {
    line += now.zoneAbbreviation;
  }
  line += " m=";
  line += monotonicNanos < 0 ? '-' : '+';
  std::uint64_t elapsed = magnitude(monotonicNanos);
  appendNumber(line, elapsed / 1000000000, 1);
  line += '.';
  appendNumber(line, elapsed % 1000000000, 9);
  line += '\n';
  return line;
}

}  // namespace langexport
