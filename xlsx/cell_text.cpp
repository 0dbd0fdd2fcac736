#include "xlsx/cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace langexport {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Surrogate halves must be replaced before this call, since they would be encoded here as ordinary
// three-byte sequences. U+00E9 takes the second branch and gives C3 A9.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // Moves day 0 to 0000-03-01, so a leap day falls at the end of a counted year. Traced for
  // 1970-01-01: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, which gives d = 1, m = 1
  // and, after the last step, y = 1970.
  z += 719468;
  // Division truncates toward zero, so negative days are lowered first to round down; doe then
  // stays within 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  if (m <= 2) ++y;
}

// Days from 1970-01-01 to 1899-12-30, 1899-12-31 and 1904-01-01.
constexpr std::int64_t k18991230 = -25569;
constexpr std::int64_t k18991231 = -25568;
constexpr std::int64_t k19040101 = -24107;
constexpr std::int64_t kMsPerDay = 86400000;

void writeDateTime(std::int64_t y, unsigned m, unsigned d, std::int64_t msOfDay, std::string& out) {
  char text[48];
  const int n = std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lld", static_cast<long long>(y),
                              m, d, static_cast<long long>(msOfDay / 3600000),
                              static_cast<long long>(msOfDay / 60000 % 60), static_cast<long long>(msOfDay / 1000 % 60),
                              static_cast<long long>(msOfDay % 1000));
  out.assign(text, static_cast<std::size_t>(n));
}

// Checks the length itself, so callers may pass positions past the end. On a false return `value`
// may already hold a partial number.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (text.size() < at + count) return false;
  value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

// The value of the escape "_xHHHH_" at text[at], or -1 when none stands there.
int escapeAt(const std::string& text, std::size_t at) {
  // `at` must not exceed the size, or the unsigned subtraction wraps. The length test comes first
  // because it guards the indexing up to at + 6.
  if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
  int value = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    const int digit = hexValue(text[k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

bool isForbiddenInXml(std::uint32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

std::string forbiddenEscapeReason(std::int32_t c) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "invalid character U+%04X (written _x%04X_)", static_cast<unsigned>(c),
                              static_cast<unsigned>(c));
  return std::string(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::int32_t decodeCharEscapes(std::string& text) {
  std::int32_t forbidden = -1;
  std::size_t write = 0;
  std::string character;
  for (std::size_t read = 0; read < text.size();) {
    const int value = escapeAt(text, read);
    if (value < 0) {
      text[write++] = text[read++];
      continue;
    }
    // Reading resumes after the whole escape, so a decoded underscore never starts another one.
    read += 7;
    auto c = static_cast<std::uint32_t>(value);
    // A character beyond the first plane is written as two escapes, its UTF-16 halves.
    if (c >= 0xD800 && c <= 0xDBFF) {
      const int low = read < text.size() ? escapeAt(text, read) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: _xD83D__xDE00_ gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
        read += 7;
      }
    }
    // Must run before the replacement below: U+FFFD is allowed, so a lone half would otherwise go
    // unreported.
    if (forbidden < 0 && isForbiddenInXml(c)) forbidden = static_cast<std::int32_t>(c);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // half of a pair alone
    character.clear();
    appendUtf8(character, c);
    // The character is never longer than its escapes, so writing stays behind reading.
    for (const char byte : character) text[write++] = byte;
  }
  text.resize(write);
  return forbidden;
}

bool serialDateText(std::string_view serial, bool date1904, std::string& out) {
  double value = 0;
  const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value);
  if (error != std::errc{} || end != serial.data() + serial.size() || !std::isfinite(value)) return false;
  // Far beyond the years a DateTime holds: no date is worked out.
  if (std::fabs(value) > 3000000.0) return false;
  // Rounding the whole value, not just its fraction, lets a time just short of midnight carry into
  // the next day. The limit above keeps the product well inside 64 bits.
  const auto ms = static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
  std::int64_t days = ms / kMsPerDay;
  std::int64_t msOfDay = ms % kMsPerDay;
  // Serial -0.25 gives day 0 and -21600000 ms, which becomes day -1 at 18:00.
  if (msOfDay < 0) {
    msOfDay += kMsPerDay;
    --days;
  }
  std::int64_t y = 0;
  unsigned m = 0;
  unsigned d = 0;
  if (date1904) {
    civilFromDays(k19040101 + days, y, m, d);
  } else if (days == 60) {
    // The real calendar has no such day, so it is set by hand. Around it the base date shifts by
    // one: 59 is 1900-02-28 and 61 is 1900-03-01.
    y = 1900, m = 2, d = 29;
  } else if (days < 60) {
    civilFromDays(k18991231 + days, y, m, d);
  } else {
    civilFromDays(k18991230 + days, y, m, d);
  }
  // A DateTime's year has four digits: past 9999-12-31 (or before year 0) the number stays.
  if (y < 0 || y > 9999) return false;
  writeDateTime(y, m, d, msOfDay, out);
  return true;
}

std::string_view numberTextAsStored(std::string_view value, std::string& scratch) {
  const std::size_t e = value.find('e');
  if (e == std::string_view::npos) return value;
  for (const char c : value) {
    // Text that merely contains an "e", such as "true", is returned untouched.
    if ((c < '0' || c > '9') && c != '.' && c != '+' && c != '-' && c != 'e') return value;
  }
  scratch.assign(value);
  scratch[e] = 'E';
  // The returned view points into `scratch`, so it lasts only until that string changes or is
  // destroyed.
  return scratch;
}

bool isoDateText(std::string_view iso, std::string& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (!readDigits(iso, 0, 4, y) || iso.size() < 10 || iso[4] != '-' || !readDigits(iso, 5, 2, mo) || iso[7] != '-' ||
      !readDigits(iso, 8, 2, d)) {
    return false;
  }
  std::size_t at = 10;
  if (at < iso.size() && iso[at] == 'T') {
    if (!readDigits(iso, 11, 2, h) || iso.size() < 19 || iso[13] != ':' || !readDigits(iso, 14, 2, mi) ||
        iso[16] != ':' || !readDigits(iso, 17, 2, s)) {
      return false;
    }
    at = 19;
    if (at < iso.size() && iso[at] == '.') {
      // Milliseconds from up to three digits; further ones are dropped.
      int scale = 100;
      // ".25" gives 200 + 50 = 250. From the fourth digit on `scale` is 0, so digits are consumed
      // but add nothing.
      for (++at; at < iso.size() && iso[at] >= '0' && iso[at] <= '9'; ++at, scale /= 10) ms += (iso[at] - '0') * scale;
    }
  }
  // Only a bare "Z" may follow; an offset such as "+01:00" makes the text unreadable.
  if (at < iso.size() && iso.substr(at) != "Z") return false;
  writeDateTime(y, static_cast<unsigned>(mo), static_cast<unsigned>(d),
                ((h * 60 + mi) * 60 + s) * std::int64_t{1000} + ms, out);
  return true;
}

}  // namespace langexport
