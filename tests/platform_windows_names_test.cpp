/*
 * Feeds windowsNameFault a list of table names and compares the fault it returns, its kind and the
 * offending piece, with what each row expects. Parts between slashes are judged one by one, so a
 * bad folder name counts as much as a bad last part.
 */
#include "platform/windows_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace langexport {
namespace {

struct Case {
  std::string table;
  std::optional<WindowsNameFault::Kind> kind;  // none: a name Windows takes
  // For Character this is the one offending character; for the other kinds it is the whole part
  // between slashes, so "ui./item" gives "ui." and "prn.txt" keeps its extension.
  std::string part;
};

TEST(WindowsNames, TableNamesWindowsCannotUse) {
  using K = WindowsNameFault;
  // Accepted rows sit close to refused ones: com10 and lpt0 pass, COM1 and LPT5 do not. An empty
  // part, as in "ui//item" or "ui/", is reported as the slash itself.
  const std::vector<Case> cases = {
      {"item", std::nullopt, ""},
      {"ui/item_name", std::nullopt, ""},
      {"道具 表", std::nullopt, ""},
      {"console", std::nullopt, ""},
      {"com10", std::nullopt, ""},
      {"lpt0", std::nullopt, ""},
      {"item?", K::Character, "?"},
      {"a<b", K::Character, "<"},
      {"a>b", K::Character, ">"},
      {"a:b", K::Character, ":"},
      {"say\"hi\"", K::Character, "\""},
      {"ui\\item", K::Character, "\\"},
      {"a|b", K::Character, "|"},
      {"a*", K::Character, "*"},
      {"tab\there", K::Character, "\t"},
      {"ui//item", K::Character, "/"},
      {"ui/", K::Character, "/"},
      {"CON", K::DeviceName, "CON"},
      {"prn.txt", K::DeviceName, "prn.txt"},
      {"ui/Aux", K::DeviceName, "Aux"},
      {"nul/item", K::DeviceName, "nul"},
      {"COM1", K::DeviceName, "COM1"},
      {"com9.tables", K::DeviceName, "com9.tables"},
      {"LPT5", K::DeviceName, "LPT5"},
      {"item.", K::TrailingDotOrSpace, "item."},
      {"item ", K::TrailingDotOrSpace, "item "},
      {"ui./item", K::TrailingDotOrSpace, "ui."},
  };
  for (const Case& c : cases) {
    const std::optional<WindowsNameFault> fault = windowsNameFault(c.table);
    // This has to be an ASSERT: past it c.kind holds a value whenever fault does, which the
    // dereference below relies on.
    ASSERT_EQ(fault.has_value(), c.kind.has_value()) << c.table;
    if (!fault) continue;
    EXPECT_EQ(fault->kind, *c.kind) << c.table;
    EXPECT_EQ(fault->part, c.part) << c.table;
  }
}

}  // namespace
}  // namespace langexport
