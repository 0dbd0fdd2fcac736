// Number formats: which ones show a number otherwise than the table gets it, and what Excel
// shows for the simple ones.
#include "workbook/cell_look.h"

#include <gtest/gtest.h>

#include <string>

namespace langexport {
namespace {

TEST(NumberLook, FormatCodesAndNamedFormats) {
  struct Case {
    const char* format;
    NumberLook look;
  };
  const Case cases[] = {
      {"", NumberLook::Plain},
      {"General", NumberLook::Plain},
      {"@", NumberLook::Plain},
      {"0.00", NumberLook::Plain},
      {"Fixed", NumberLook::Plain},
      {"0.00E+00", NumberLook::Plain},
      {"\"¥\"0.00", NumberLook::Plain},
      {"0%", NumberLook::Percent},
      {"0.00%", NumberLook::Percent},
      {"Percent", NumberLook::Percent},
      {"percent", NumberLook::Percent},
      {"\"%\"0", NumberLook::Plain},  // a quoted percent sign is only shown
      {"# ?/?", NumberLook::Fraction},
      {"# ?\?/?\?", NumberLook::Fraction},
      {"# ?/4", NumberLook::Fraction},
      {"yyyy/m/d", NumberLook::Date},
      {"[$-804]yyyy\"年\"m\"月\"d\"日\"", NumberLook::Date},
      {"h:mm:ss", NumberLook::Date},
      {"[h]:mm", NumberLook::Date},
      {"Short Date", NumberLook::Date},
      {"General Date", NumberLook::Date},
      {"[Red]0.00", NumberLook::Plain},
      {"00000", NumberLook::LeadingZeros},
      {"000.0", NumberLook::LeadingZeros},
      {"#,##0", NumberLook::Thousands},
      {"#,##0.00;[Red]-#,##0.00", NumberLook::Thousands},
      {"Standard", NumberLook::Thousands},
      {"0,", NumberLook::Plain},  // scaled by a thousand, no separator shown
      {"0.00;\"%\"", NumberLook::Plain},  // only the first section says how a positive number shows
  };
  for (const Case& c : cases) EXPECT_EQ(numberLookOf(c.format), c.look) << c.format;
}

TEST(NumberLook, ShownNumbers) {
  struct Case {
    const char* format;
    const char* number;
    const char* shown;
  };
  const Case cases[] = {
      {"0%", "0.5", "50%"},
      {"0.00%", "0.125", "12.50%"},
      {"Percent", "1", "100.00%"},
      {"0%", "-0.25", "-25%"},
      {"00000", "123", "00123"},
      {"00000", "123456", "123456"},
      {"000.0", "-7.25", "-007.3"},
      {"0.0%", "0.00125", "0.1%"},
      {"#,##0", "1234567", "1,234,567"},
      {"#,##0", "999", "999"},
      {"#,##0.00", "-1234.5", "-1,234.50"},
      {"Standard", "1000", "1,000.00"},
      {"0%", "abc", ""},            // not a number: nothing worked out
      {"yyyy/m/d", "46024", ""},    // dates are named, not shown
      {"0.00", "1.5", ""},          // shown as it is
  };
  for (const Case& c : cases) EXPECT_EQ(shownNumber(c.format, c.number), c.shown) << c.format << " " << c.number;
}

}  // namespace
}  // namespace langexport
