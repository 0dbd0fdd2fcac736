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

// Numbers in the General format: what Excel keeps and shows of their stored texts.
TEST(CellLook, NumberTextsBesideWhatExcelShows) {
  struct Case {
    const char* text;
    NumberText kind;
    const char* shown;
  };
  const Case cases[] = {
      {"1001", NumberText::AsShown, "1001"},
      {"0.1", NumberText::AsShown, "0.1"},
      {"-2.5", NumberText::AsShown, "-2.5"},
      {"123456789012345", NumberText::AsShown, "123456789012345"},   // 15 digits: kept
      {"1234567890123456", NumberText::DigitsLost, "1.23456789012346E+15"},
      {"12345678901234567", NumberText::DigitsLost, "1.23456789012346E+16"},
      {"1.234567890123457e+16", NumberText::DigitsLost, "1.23456789012346E+16"},
      {"1E+20", NumberText::DigitsLost, "1E+20"},
      {"1e-05", NumberText::AsShown, "1E-05"},           // small numbers: Excel shows the exponent too
      {"5.3542667370758412E-2", NumberText::NotAsShown, "0.0535426673707584"},
      {"1E+3", NumberText::DigitsLost, "1000"},
      {"0.30000000000000004", NumberText::NotAsShown, "0.3"},
      {"123.45678901234567", NumberText::NotAsShown, "123.456789012346"},
      {"1.0", NumberText::NotAsShown, "1"},
      {"4656.40", NumberText::NotAsShown, "4656.4"},     // a fraction's trailing zeros are dropped
      {"-0.50", NumberText::NotAsShown, "-0.5"},
      {"0.0", NumberText::NotAsShown, "0"},
      {"12.000", NumberText::NotAsShown, "12"},
      {"0.000010", NumberText::NotAsShown, "1E-05"},
      {"1E+10", NumberText::DigitsLost, "10000000000"},
      {"2.5E-10", NumberText::AsShown, "2.5E-10"},
      {"0000000000000000012", NumberText::NotAsShown, "12"},  // leading zeros are no digits
      {"abc", NumberText::AsShown, ""},
      {"", NumberText::AsShown, ""},
      {"1.", NumberText::NotAsShown, "1"},
      {"1e", NumberText::AsShown, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberAsShown(c.text), c.shown) << c.text;
    EXPECT_EQ(numberTextOf(c.text), c.kind) << c.text;
  }
}

// The quick answer for a fraction ending in a zero is what comparing it with its shown form gives.
TEST(CellLook, FractionsEndingInZeroAreNotShownAsWritten) {
  for (const char* whole : {"0", "-0", "7", "-12", "4656", "100000000000000", "000"}) {
    for (const char* fraction : {"0", "10", "50", "000", "1230", "0000000000010", "99999999999990"}) {
      const std::string text = std::string(whole) + "." + fraction;
      if (numberTextOf(text) == NumberText::DigitsLost) continue;
      EXPECT_NE(numberAsShown(text), text) << text;
      EXPECT_EQ(numberTextOf(text), NumberText::NotAsShown) << text;
    }
  }
}

}  // namespace
}  // namespace langexport
