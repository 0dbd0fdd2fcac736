// Which worksheet a name that is not found was meant to be.
#include "check/sheet_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace langexport {
namespace {

struct Case {
  std::string wanted;
  std::optional<std::string> meant;  // none: no worksheet is near enough
  // Left as {} where no worksheet is meant; the loop moves on before reading it.
  NearMatch difference;
};

TEST(SheetHint, TheWorksheetThatDiffersOnlyWhereExcelShowsNothing) {
  // "商店\r" really ends in a carriage return, so the wanted name "商店" is the one lacking a
  // character: differences count in either direction.
  const std::vector<std::string> names = {"道具", "Skill", "商店\r", "任务 表"};
  // Filled by position, so reordering the fields of NearMatch would change what these four
  // constants mean.
  const NearMatch letterCase{true, false, false, false};
  const NearMatch whiteSpace{false, true, false, false};
  const NearMatch lineBreak{false, false, true, false};
  const NearMatch fullWidth{false, false, false, true};
  const std::vector<Case> cases = {
      {"道具 ", "道具", whiteSpace},
      {"\u3000道具", "道具", whiteSpace},
      {"道具\r", "道具", lineBreak},
      {"skill", "Skill", letterCase},
      {"Ｓｋｉｌｌ", "Skill", fullWidth},
      {"商店", "商店\r", lineBreak},
      {"任务\u3000表", "任务 表", fullWidth},
      {"道具表", std::nullopt, {}},
      {"skills", std::nullopt, {}},
      {" ", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const std::optional<SheetHint> hint = nearSheetName(c.wanted, names);
    // Must stop the test on a mismatch, as *c.meant below may be read only when it holds a name.
    ASSERT_EQ(hint.has_value(), c.meant.has_value()) << c.wanted;
    if (!hint) continue;
    EXPECT_EQ(hint->name, *c.meant) << c.wanted;
    // All four flags are compared, the false ones too: "skill" must report letter case and nothing
    // else.
    EXPECT_EQ(hint->difference.letterCase, c.difference.letterCase) << c.wanted;
    EXPECT_EQ(hint->difference.whiteSpace, c.difference.whiteSpace) << c.wanted;
    EXPECT_EQ(hint->difference.lineBreak, c.difference.lineBreak) << c.wanted;
    EXPECT_EQ(hint->difference.fullWidth, c.difference.fullWidth) << c.wanted;
  }
}

}  // namespace
}  // namespace langexport
