// SARIF pieces: relative URIs, one result's members, and a log that is whole JSON in any number of results.
#include "check/sarif_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/finding_kinds.h"

namespace langexport {
namespace {

// Encoding goes byte by byte over UTF-8: 策 is three bytes and becomes %E7%AD%96. The slash stays
// as the separator, while a backslash or a colon is encoded as part of a name.
TEST(SarifForm, FilesAsRelativePercentEncodedUris) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b.xml", "a/b.xml"},
      {"策划脚本/items.xml", "%E7%AD%96%E5%88%92%E8%84%9A%E6%9C%AC/items.xml"},
      {"a b#c?d%e", "a%20b%23c%3Fd%25e"},
      {"A-Z_a.z~0-9", "A-Z_a.z~0-9"},
      {"x\\y:z", "x%5Cy%3Az"},
  };
  for (const auto& [path, uri] : cases) EXPECT_EQ(relativeUri(path), uri) << path;
}

TEST(SarifForm, ResultNamesItsRuleByIdAndIndex) {
  Finding f;
  f.severity = Severity::Warning;
  f.code = "key-white-space";
  f.message = "say \"x\"";
  f.file = std::string("a.xml");
  f.sheet = std::string("s");
  f.hasSheet = true;
  f.row = 3;
  // Columns count from 0 and rows from 1, so row 3 and column 1 are expected as B3.
  f.column = 1;
  f.xmlLine = 9;
  // The index is looked up, so reordering the kinds does not break the test. The code must be in
  // kAllFindingKinds, as the loop has no other end.
  std::size_t index = 0;
  while (kAllFindingKinds[index].code != f.code) ++index;
  EXPECT_EQ(sarifResult(f, "0123456789abcdef"),
            "{\"ruleId\":\"key-white-space\",\"ruleIndex\":" + std::to_string(index) +
                ",\"level\":\"warning\",\"message\":{\"text\":\"say \\\"x\\\"\"},\"locations\":[{\"physicalLocation\":"
                "{\"artifactLocation\":{\"uri\":\"a.xml\",\"uriBaseId\":\"PROJECTROOT\"},\"region\":{\"startLine\":9}},"
                "\"logicalLocations\":[{\"name\":\"s!B3\"}]}],\"partialFingerprints\":{\"langexportFingerprint/v1\":"
                "\"0123456789abcdef\"}}");
  // A whole file: no region, no logical location.
  Finding file;
  file.code = "stale-table";
  file.file = std::string("t.csv");
  const std::string result = sarifResult(file, "0123456789abcdef");
  EXPECT_EQ(result.find("region"), std::string::npos);
  EXPECT_EQ(result.find("logicalLocations"), std::string::npos);
}

// Brackets are counted outside strings only, since a bracket within a text closes nothing.
TEST(SarifForm, StartAndEndCloseEveryBracket) {
  const std::string empty = sarifStart(MessageLanguage::English, "1.0.0") + sarifEnd("");
  int depth = 0;
  bool inString = false;
  for (std::size_t k = 0; k < empty.size(); ++k) {
    const char c = empty[k];
    if (inString) {
      // Steps over the escaped character, so \" does not end the string.
      if (c == '\\') ++k;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
  }
  EXPECT_EQ(depth, 0);
  // In order, these close the results array, the run, the runs array and the log.
  EXPECT_TRUE(empty.ends_with("\n]}]}\n"));
  // The given members go into the run's properties, after the results array is closed.
  EXPECT_TRUE(sarifEnd("\"errors\":0").ends_with("],\"properties\":{\"errors\":0}}]}\n"));
}

}  // namespace
}  // namespace langexport
