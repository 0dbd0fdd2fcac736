#include "workbook/cell_address.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace langexport {
namespace {

// The letters counted the slow way: a column's letters are the previous column's plus one,
// carried like an odometer whose digits run A..Z and which grows a new A on overflow.
std::string nextLetters(std::string letters) {
  for (std::size_t i = letters.size(); i-- > 0;) {
    if (letters[i] != 'Z') {
      ++letters[i];
      return letters;
    }
    letters[i] = 'A';
  }
  return "A" + letters;
}

TEST(CellAddress, ColumnLettersOfKnownPositions) {
  struct Case {
    std::int64_t position;
    std::string letters;
  };
  const std::vector<Case> cases = {
      {0, "A"},     {1, "B"},        {25, "Z"},    {26, "AA"},  {27, "AB"},
      {51, "AZ"},   {52, "BA"},      {701, "ZZ"},  {702, "AAA"}, {16383, "XFD"},
      {18277, "ZZZ"}, {18278, "AAAA"}, {-1, ""},
      {std::numeric_limits<std::int64_t>::max(), "CRPXNLSKVLJFHH"},
      {std::numeric_limits<std::int64_t>::min(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(columnLetters(c.position), c.letters) << c.position;
}

TEST(CellAddress, ColumnLettersCountLikeAnOdometer) {
  std::string letters = "A";
  for (std::int64_t position = 0; position < 20000; ++position) {
    ASSERT_EQ(columnLetters(position), letters) << position;
    letters = nextLetters(letters);
  }
}

TEST(CellAddress, CellAddressJoinsLettersAndRow) {
  EXPECT_EQ(cellAddress(0, 15), "A15");
  EXPECT_EQ(cellAddress(26, 1), "AA1");
  EXPECT_EQ(cellAddress(16383, 1048576), "XFD1048576");
}

}  // namespace
}  // namespace langexport
