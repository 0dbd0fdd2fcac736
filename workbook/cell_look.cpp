#include "workbook/cell_look.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace langexport {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One letter repeated: "h" and "MM" pass, while "hm", "Red" and "$-804" do not.
bool isElapsedBracket(std::string_view inside) {
  if (inside.empty()) return false;
  const char first = lower(inside[0]);
  if (first != 'h' && first != 'm' && first != 's') return false;
  for (const char c : inside) {
    if (lower(c) != first) return false;
  }
  return true;
}

bool startsIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t k = 0; k < lowerPrefix.size(); ++k) {
    if (lower(text[k]) != lowerPrefix[k]) return false;
  }
  return true;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// The named formats XML Spreadsheet 2003 writes in place of a code, as the code they stand for.
std::string_view codeOfNamed(std::string_view format) {
  struct Named {
    std::string_view name;
    std::string_view code;
  };
  // A name with an empty code comes out as Plain in numberLookOf.
  static constexpr Named kNamed[] = {
      {"General", ""},           {"General Number", ""},      {"Fixed", "0.00"},
      {"Standard", "#,##0.00"},  {"Percent", "0.00%"},        {"Scientific", "0.00E+00"},
      {"General Date", "yyyy/m/d h:mm"}, {"Long Date", "dddd, mmmm d, yyyy"}, {"Medium Date", "d-mmm-yy"},
      {"Short Date", "yyyy/m/d"}, {"Long Time", "h:mm:ss"},   {"Medium Time", "h:mm AM/PM"},
      {"Short Time", "h:mm"},    {"Currency", ""},            {"Euro Currency", ""},
      {"Yes/No", ""},            {"True/False", ""},          {"On/Off", ""},
  };
  // Names are replaced before their letters are read as a code: "Standard" would otherwise count
  // as a date for its s and d.
  for (const Named& named : kNamed) {
    if (sameWord(format, named.name)) return named.code;
  }
  return format;
}

// The code's first section (positive numbers) with quoted texts, escaped characters and
// bracketed parts ([Red], [$-804], [h]) taken out.
std::string plainSection(std::string_view code) {
  std::string out;
  for (std::size_t k = 0; k < code.size(); ++k) {
    const char c = code[k];
    if (c == ';') break;
    if (c == '"') {
      const std::size_t close = code.find('"', k + 1);
      // An unclosed quote or bracket ends the section, keeping what was gathered before it.
      if (close == std::string_view::npos) break;
      k = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++k;  // the next character is shown (or padded) as itself
    } else if (c == '[') {
      const std::size_t close = code.find(']', k + 1);
      if (close == std::string_view::npos) break;
      k = close;
    } else {
      out.push_back(lower(c));
    }
  }
  return out;
}

bool isPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

struct Digits {
  int minimumWhole = 0;  // '0's before the decimal point
  int decimals = 0;      // '0's and '#'s after it
  bool grouped = false;  // a ',' between placeholders of the whole part
};

// "#,##0.00" gives one whole zero, two decimals and grouping. A comma with no placeholder right
// after it, as in "0,", does not group.
Digits digitsOf(std::string_view section) {
  Digits digits;
  bool afterPoint = false;
  for (std::size_t k = 0; k < section.size(); ++k) {
    const char c = section[k];
    if (c == '.') {
      afterPoint = true;
    } else if (afterPoint && (c == '0' || c == '#')) {
      ++digits.decimals;
    } else if (!afterPoint && c == '0') {
      ++digits.minimumWhole;
    } else if (!afterPoint && c == ',' && k > 0 && isPlaceholder(section[k - 1]) && k + 1 < section.size() &&
               isPlaceholder(section[k + 1])) {
      digits.grouped = true;
    }
  }
  return digits;
}

// Counts from the right: in "1234567" six and then three digits remain at the commas, giving
// "1,234,567". The check on k keeps "123456" from starting with one.
std::string grouped(std::string_view whole) {
  std::string out;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    if (k > 0 && (whole.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(whole[k]);
  }
  return out;
}

// The parts of a number's text: sign, digits before the point, digits after it, exponent.
struct NumberParts {
  std::size_t integerDigits = 0;  // significant: leading zeros left out
  bool largeExponent = false;     // an exponent without a minus: 1E+20, as long ids end up
};

bool readNumberParts(std::string_view text, NumberParts& out) {
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
  const std::size_t start = k;
  bool leading = true;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    if (text[k] != '0') leading = false;
    if (!leading) ++out.integerDigits;
  }
  std::size_t digits = k - start;
  if (k < text.size() && text[k] == '.') {
    const std::size_t fraction = ++k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    digits += k - fraction;
  }
  if (digits == 0) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    const bool negative = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    const std::size_t exponent = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k == exponent) return false;
    out.largeExponent = !negative;
  }
  return k == text.size();
}

}  // namespace

// Whether `text` is a number %.15g writes back as it stands: an optional minus, an integer
// part without leading zeros, and a fraction without trailing zeros, 15 significant digits at
// most, at least 0.0001 and below 1e15. Most numbers are; this needs no conversion.
bool isShownAsWritten(std::string_view text) {
  std::size_t k = text.starts_with('-') ? 1 : 0;
  const std::size_t integer = k;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
  const std::size_t integerDigits = k - integer;
  if (integerDigits == 0 || (integerDigits > 1 && text[integer] == '0')) return false;
  std::size_t significant = text[integer] == '0' ? 0 : integerDigits;
  if (k < text.size()) {
    if (text[k] != '.' || k + 1 == text.size() || text.back() == '0') return false;
    std::size_t leadingZeros = 0;
    for (++k; k < text.size(); ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      if (significant == 0 && text[k] == '0') {
        ++leadingZeros;
      } else {
        ++significant;
      }
    }
    if (integerDigits == 1 && text[integer] == '0' && leadingZeros > 3) return false;  // below 0.0001
  }
  return significant <= 15;
}

NumberText numberTextOf(std::string_view text) {
  if (isShownAsWritten(text)) return NumberText::AsShown;
  NumberParts parts;
  if (!readNumberParts(text, parts)) return NumberText::AsShown;
  if (parts.largeExponent || parts.integerDigits > 15) return NumberText::DigitsLost;
  // A fraction that ends in a zero (4656.40, as prices are written) is never shown so: %.15g
  // drops a fraction's trailing zeros, and shows an exponent only with an E this text lacks.
  if (text.back() == '0' && text.find('.') != std::string_view::npos && text.find('e') == std::string_view::npos &&
      text.find('E') == std::string_view::npos) {
    return NumberText::NotAsShown;
  }
  // The exponent's letter aside: the table gets it as "E" (as XML Spreadsheet 2003 holds it).
  std::string upper(text);
  for (char& c : upper) {
    if (c == 'e') c = 'E';
  }
  return numberAsShown(text) == upper ? NumberText::AsShown : NumberText::NotAsShown;
}

std::string numberAsShown(std::string_view text) {
  NumberParts parts;
  if (!readNumberParts(text, parts)) return {};
  const std::string copy(text);
  char shown[40];
  const int n = std::snprintf(shown, sizeof shown, "%.15g", std::strtod(copy.c_str(), nullptr));
  std::string out(shown, static_cast<std::size_t>(n > 0 ? n : 0));
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

// Goes through all sections, as ';' does not stop it. AM/PM is matched before single letters, or
// its m would make the code a date.
bool isDateFormatCode(std::string_view code) {
  for (std::size_t k = 0; k < code.size(); ++k) {
    const char c = code[k];
    if (c == '"') {
      const std::size_t close = code.find('"', k + 1);
      if (close == std::string_view::npos) return false;
      k = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++k;  // the next character is written as is, or is only a width or a fill
    } else if (c == '[') {
      const std::size_t close = code.find(']', k + 1);
      if (close == std::string_view::npos) return false;
      if (isElapsedBracket(code.substr(k + 1, close - k - 1))) return true;
      k = close;
    } else if (startsIgnoringCase(code.substr(k), "am/pm") || startsIgnoringCase(code.substr(k), "a/p")) {
      // Only says how a time shows: "AM/PM" alone shows the number, no date or time.
      k += lower(code[k + 1]) == 'm' ? 4 : 2;
    } else {
      const char l = lower(c);
      if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
    }
  }
  return false;
}

NumberLook numberLookOf(std::string_view format) {
  const std::string_view code = codeOfNamed(format);
  const std::string section = plainSection(code);
  if (section.find('%') != std::string::npos) return NumberLook::Percent;
  // Comes before the test for an empty section: "[h]" strips to nothing and would otherwise be
  // Plain.
  if (isDateFormatCode(code)) return NumberLook::Date;
  if (section.empty() || section == "general" || section == "@") return NumberLook::Plain;
  const std::size_t slash = section.find('/');
  if (slash != std::string::npos && slash + 1 < section.size() &&
      (isPlaceholder(section[slash + 1]) || (section[slash + 1] >= '1' && section[slash + 1] <= '9'))) {
    return NumberLook::Fraction;
  }
  const Digits digits = digitsOf(section);
  // Grouping wins over leading zeros, so "0,000" is Thousands although it has four whole zeros.
  if (digits.grouped) return NumberLook::Thousands;
  if (digits.minimumWhole > 1) return NumberLook::LeadingZeros;
  return NumberLook::Plain;
}

std::string shownNumber(std::string_view format, std::string_view number) {
  const NumberLook look = numberLookOf(format);
  if (look != NumberLook::Percent && look != NumberLook::LeadingZeros && look != NumberLook::Thousands) return {};
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole text must be a number, so trailing characters give no result. from_chars also
  // accepts "inf" and "nan", hence the finite test.
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) return {};
  const std::string section = plainSection(codeOfNamed(format));
  const Digits digits = digitsOf(section);
  // Scaled before rounding, so 0.125 under "0%" becomes 12.5 and shows as "13%".
  if (look == NumberLook::Percent) value *= 100;
  // Excel rounds halves away from zero; the digits are those of the number scaled to whole units.
  const double scaled = std::round(std::fabs(value) * std::pow(10.0, digits.decimals));
  // Keeps the cast below within long long. Written as a negation so that NaN is turned away as
  // well.
  if (!(scaled < 1e18)) return {};
  std::string units = std::to_string(static_cast<long long>(scaled));
  const auto decimals = static_cast<std::size_t>(digits.decimals);
  // Leaves at least one whole digit to split off: 5 units with two decimals become "005", then "0"
  // and ".05".
  if (units.size() <= decimals) units = std::string(decimals + 1 - units.size(), '0') + units;
  std::string whole = units.substr(0, units.size() - decimals);
  std::string fraction;
  if (decimals > 0) fraction.append(".").append(units, units.size() - decimals, decimals);
  // Without a '0' before the point a zero whole part is not shown: 0 under "#%" gives "%".
  if (whole == "0" && digits.minimumWhole == 0) whole.clear();
  const auto minimum = static_cast<std::size_t>(digits.minimumWhole);
  if (whole.size() < minimum) whole = std::string(minimum - whole.size(), '0') + whole;
  // A negative number that rounds to zero loses its sign: -0.001 under "0%" shows "0%".
  std::string shown = value < 0 && scaled != 0 ? "-" : "";
  // The zeros are already in place, so they are grouped too: 42 under "0,000" becomes "0042", then
  // "0,042".
  shown += digits.grouped ? grouped(whole) : whole;
  shown += fraction;
  if (look == NumberLook::Percent) shown += '%';
  return shown;
}

}  // namespace langexport
