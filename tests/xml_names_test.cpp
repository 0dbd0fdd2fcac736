// Matching a written name on its local part from the end gives the same answer as
// cutting the prefix off first.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xml/reader.h"

namespace langexport {
namespace {

TEST(XmlNames, LocalNameMatchFromTheEndAgreesWithLocalName) {
  const std::string_view locals[] = {"Cell", "Data", "Row", "Table", "Worksheet", "Index", "MergeAcross", "Name", "x", ""};
  const std::string_view names[] = {"Cell", "ss:Cell", "x:Cell", ":Cell", "a:b:Cell", "ss:x:Cell", "Cell:", "xCell",
                                    "ss:Cellx", "ss::Cell", "Cel", "ell", ":", "", "ss:", "ss:Index", "Index",
                                    "o:ss:Index", "ss:MergeAcross", "Name", "ss:Name", "html:Name", "x", "a:x",
                                    "::x", "x:", "Data", "ss:Data", "sData", "s:Data", "Row", "ss:Row", "Table",
                                    "Worksheet", "ss:Worksheet", "ss:Worksheetss:Worksheet"};
  for (const std::string_view local : locals) {
    for (const std::string_view name : names) {
      EXPECT_EQ(hasLocalName(name, local), localName(name) == local) << name << " / " << local;
    }
  }
}

}  // namespace
}  // namespace langexport
