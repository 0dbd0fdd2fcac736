// The XML reader against the W3C XML conformance documents in the shared folder: it must
// refuse the not-well-formed standalone XML 1.0 documents whose faults fall within its
// checks, accept the well-formed standalone XML 1.0 UTF-8 ones that need no entity from a
// document type declaration, and refuse every document in another encoding.
#include "workbook/decode_workbook.h"

#include "tests/decode_test_util.h"
#include "tests/support/shared_corpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace langexport {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(LANGEXPORT_SHARED_DIR) / "corpus" / "xmlconf";

using testing::readFile;

struct TestEntry {
  std::map<std::string, std::string> attributes;  // of the catalog's TEST element
  fs::path file;
  std::string attribute(const std::string& name, const std::string& fallback = "") const {
    const auto it = attributes.find(name);
    return it == attributes.end() ? fallback : it->second;
  }
};

// The TEST start tags of one catalog, read ad hoc: name="value" pairs up to the '>'.
std::vector<TestEntry> readCatalog(const fs::path& catalog, const fs::path& base) {
  const std::string text = readFile(catalog);
  std::vector<TestEntry> entries;
  for (std::size_t at = text.find("<TEST "); at != std::string::npos; at = text.find("<TEST ", at + 1)) {
    TestEntry entry;
    std::size_t i = at + 6;
    while (i < text.size() && text[i] != '>') {
      const std::size_t eq = text.find('=', i);
      if (eq == std::string::npos) break;
      std::string name = text.substr(i, eq - i);
      name.erase(0, name.find_first_not_of(" \t\r\n"));
      name.erase(name.find_last_not_of(" \t\r\n") + 1);
      const char quote = text[eq + 1];
      const std::size_t close = text.find(quote, eq + 2);
      entry.attributes[name] = text.substr(eq + 2, close - eq - 2);
      i = close + 1;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    }
    entry.file = base / entry.attribute("URI");
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The per-collection catalogs of XML 1.0 and their folders (what xmlconf.xml pulls in).
struct Catalog {
  const char* file;
  const char* base;
};
const Catalog kCatalogs[] = {
    {"xmltest/xmltest.xml", "xmltest"},
    {"japanese/japanese.xml", "japanese"},
    {"sun/sun-valid.xml", "sun"},
    {"sun/sun-invalid.xml", "sun"},
    {"sun/sun-not-wf.xml", "sun"},
    {"sun/sun-error.xml", "sun"},
    {"oasis/oasis.xml", "oasis"},
    {"ibm/ibm_oasis_invalid.xml", "ibm"},
    {"ibm/ibm_oasis_not-wf.xml", "ibm"},
    {"ibm/ibm_oasis_valid.xml", "ibm"},
    {"eduni/errata-2e/errata2e.xml", "eduni/errata-2e"},
    {"eduni/errata-3e/errata3e.xml", "eduni/errata-3e"},
    {"eduni/errata-4e/errata4e.xml", "eduni/errata-4e"},
    {"eduni/namespaces/1.0/rmt-ns10.xml", "eduni/namespaces/1.0"},
    {"eduni/namespaces/errata-1e/errata1e.xml", "eduni/namespaces/errata-1e"},
    // xmlconf.xml gives this one the base eduni/namespaces/misc/, which the archive lacks.
    {"eduni/misc/ht-bh.xml", "eduni/misc"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A document in another encoding: UTF-16 by its byte-order mark or its bytes, or a
// declaration at its start that names an encoding other than UTF-8.
bool otherEncoding(const std::string& bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xFE' && bytes[1] == '\xFF') || (bytes[0] == '\xFF' && bytes[1] == '\xFE')))
    return true;
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0')) return true;
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (bytes.compare(start, 6, "<?xml ") != 0) return false;
  const std::size_t end = bytes.find("?>", start);
  const std::string decl = bytes.substr(start, end - start);
  const std::size_t at = decl.find("encoding");
  if (at == std::string::npos) return false;
  std::size_t q = decl.find_first_of("\"'", at);
  if (q == std::string::npos) return false;
  const std::size_t close = decl.find(decl[q], q + 1);
  return !equalsIgnoringCase(decl.substr(q + 1, close - q - 1), "UTF-8");
}

// True when decoding failed on a general entity that the document's own DTD declares.
bool needsDeclaredEntity(const std::string& bytes, const std::string& error) {
  const std::string marker = "undefined entity &";
  const std::size_t at = error.find(marker);
  if (at == std::string::npos) return false;
  std::string name = error.substr(at + marker.size());
  if (!name.empty() && name.back() == ';') name.pop_back();
  for (const char* ws : {" ", "\t", "\n", "\r"}) {
    for (const char* ws2 : {" ", "\t", "\n", "\r"}) {
      if (bytes.find(std::string("<!ENTITY") + ws + name + ws2) != std::string::npos) return true;
    }
  }
  return false;
}

// Faults after the root's end tag: nothing after it is read.
const char* const kAfterTheRoot[] = {
    "not-wf-sa-036", "not-wf-sa-037", "not-wf-sa-040", "not-wf-sa-041", "not-wf-sa-042", "not-wf-sa-043",
    "not-wf-sa-044", "not-wf-sa-048", "not-wf-sa-110", "not-wf-sa-151", "o-p01fail3", "ibm-not-wf-P01-ibm01n02.xml",
    "ibm-not-wf-P01-ibm01n03.xml", "ibm-not-wf-P27-ibm27n01.xml", "ibm-not-wf-P39-ibm39n06.xml",
};

// Text, CDATA or references ahead of the root: passed over (their references, characters
// and UTF-8 still checked).
const char* const kBeforeTheRoot[] = {
    "not-wf-sa-051", "not-wf-sa-052", "not-wf-sa-105", "not-wf-sa-106", "not-wf-sa-163", "o-p27fail1",
    "ibm-not-wf-P16-ibm16n01.xml",
};

// An XML declaration that is not at the very start (also inside the internal subset): it
// counts as a declaration wherever it stands before the root's end, and only its version
// and encoding are examined.
const char* const kDeclarationPlace[] = {
    "not-wf-sa-147", "not-wf-sa-148", "not-wf-sa-149", "not-wf-sa-150", "sgml02", "o-p01fail1", "o-p01fail2",
    "o-p22fail1", "o-p22fail2", "ibm-not-wf-P17-ibm17n03.xml",
};

// Malformed XML declarations: version and encoding are examined only when written as
// name="value"; nothing else of the declaration is.
const char* const kDeclarationSyntax[] = {
    "not-wf-sa-094", "not-wf-sa-095", "not-wf-sa-096", "not-wf-sa-098", "not-wf-sa-099", "not-wf-sa-100",
    "not-wf-sa-152", "o-p16fail1", "o-p23fail2", "o-p23fail3", "o-p23fail4", "o-p24fail1", "o-p24fail2",
    "o-p25fail1", "o-p32fail1", "o-p32fail2", "o-p32fail3", "o-p32fail4", "o-p32fail5",
    "ibm-not-wf-P24-ibm24n01.xml", "ibm-not-wf-P24-ibm24n03.xml", "ibm-not-wf-P24-ibm24n04.xml",
    "ibm-not-wf-P24-ibm24n05.xml", "ibm-not-wf-P24-ibm24n06.xml", "ibm-not-wf-P24-ibm24n07.xml",
    "ibm-not-wf-P24-ibm24n08.xml", "ibm-not-wf-P24-ibm24n09.xml", "ibm-not-wf-P25-ibm25n01.xml",
    "ibm-not-wf-P25-ibm25n02.xml", "ibm-not-wf-P32-ibm32n01.xml", "ibm-not-wf-P32-ibm32n02.xml",
    "ibm-not-wf-P32-ibm32n03.xml", "ibm-not-wf-P32-ibm32n04.xml", "ibm-not-wf-P32-ibm32n05.xml",
    "ibm-not-wf-P32-ibm32n06.xml", "ibm-not-wf-P32-ibm32n07.xml", "ibm-not-wf-P32-ibm32n08.xml",
    "ibm-not-wf-P80-ibm80n01.xml", "ibm-not-wf-P80-ibm80n02.xml", "ibm-not-wf-P80-ibm80n03.xml",
    "ibm-not-wf-P80-ibm80n04.xml", "ibm-not-wf-P80-ibm80n05.xml", "ibm-not-wf-P80-ibm80n06.xml",
};

// Repeated attributes: allowed, the last one stands.
const char* const kRepeatedAttributes[] = {
    "not-wf-sa-038", "o-p44fail5", "ibm-not-wf-P40-ibm40n05.xml", "ibm-not-wf-P44-ibm44n04.xml",
};

// Namespace constraints: names are matched on their local part and prefixes play no part.
const char* const kNamespaces[] = {
    "rmt-ns10-009", "rmt-ns10-010", "rmt-ns10-012", "rmt-ns10-013", "rmt-ns10-014", "rmt-ns10-015", "rmt-ns10-016",
    "rmt-ns10-023", "rmt-ns10-025", "rmt-ns10-026", "rmt-ns10-029", "rmt-ns10-030", "rmt-ns10-031", "rmt-ns10-032",
    "rmt-ns10-033", "rmt-ns10-035", "rmt-ns10-036", "rmt-ns10-042", "rmt-ns10-043", "rmt-ns10-044",
    "rmt-ns-e1.0-13a", "rmt-ns-e1.0-13b", "rmt-ns-e1.0-13c",
};

// Character references into the surrogate range: they give U+FFFD.
const char* const kSurrogateReferences[] = {
    "not-wf-sa-145", "o-p66fail6",
};

// Not-well-formed documents this reader accepts on purpose, each with its reason. The
// list must stay exact: an entry that starts to be refused fails the test too.
const std::map<std::string, std::string>& acceptedOnPurpose() {
  static const std::map<std::string, std::string> kList = [] {
    std::map<std::string, std::string> list;
    const auto add = [&list](const auto& ids, const char* reason) {
      for (const char* id : ids) list.emplace(id, reason);
    };
    add(kAfterTheRoot, "fault after the root element");
    add(kBeforeTheRoot, "text ahead of the root");
    add(kDeclarationPlace, "XML declaration not at the start");
    add(kDeclarationSyntax, "malformed XML declaration");
    add(kRepeatedAttributes, "repeated attribute");
    add(kNamespaces, "namespace constraint");
    add(kSurrogateReferences, "surrogate character reference");
    return list;
  }();
  return kList;
}

// Well-formed documents this reader refuses on purpose.
const std::map<std::string, std::string> kRefusedOnPurpose = {
    {"x-rmt-008b", "version 1.7: only 1.0 is accepted"},
    {"rmt-e3e-13", "an undeclared entity: only the five predefined entities are resolved"},
};

class Conformance : public ::testing::Test {
 protected:
  void SetUp() override {
    LANGEXPORT_NEED_SHARED(fs::is_regular_file(kSuite / "xmlconf.xml"), kSuite / "xmlconf.xml");
  }
};

TEST_F(Conformance, Xml10StandaloneDocuments) {
  std::size_t listed = 0, outOfScope = 0, needEntities = 0, checked = 0, agree = 0, excludedSeen = 0;
  std::size_t checkedNotWf = 0, checkedWf = 0, checkedEncoding = 0;
  for (const Catalog& catalog : kCatalogs) {
    for (const TestEntry& test : readCatalog(kSuite / catalog.file, kSuite / catalog.base)) {
      ++listed;
      const std::string id = test.attribute("ID");
      const std::string type = test.attribute("TYPE");
      const std::string recommendation = test.attribute("RECOMMENDATION", "XML1.0");
      const std::string edition = test.attribute("EDITION", "5");
      const bool xml10 = test.attribute("VERSION", "1.0") == "1.0" && recommendation.find("1.1") == std::string::npos &&
                         edition.find('5') != std::string::npos;
      if (!xml10) {
        ++outOfScope;
        continue;
      }
      const std::string bytes = readFile(test.file);
      if (bytes.empty() && !fs::is_regular_file(test.file)) {
        ADD_FAILURE() << id << ": missing " << test.file;
        continue;
      }
      // A document in another encoding must fail whatever else it holds or needs.
      const bool encoding = otherEncoding(bytes);
      if (!encoding && (test.attribute("ENTITIES", "none") != "none" || type == "error")) {
        ++outOfScope;
        continue;
      }
      Workbook excel;
      const DecodeFailure status = decodeWorkbook(bytes, excel);
      const std::string error = testing::errorText(bytes, status);
      const bool wellFormed = type == "valid" || type == "invalid";
      if (!encoding && wellFormed && !status.ok() && needsDeclaredEntity(bytes, error)) {
        ++needEntities;
        continue;
      }
      const bool expectAccept = wellFormed && !encoding;
      ++checked;
      (encoding ? checkedEncoding : wellFormed ? checkedWf : checkedNotWf) += 1;
      const bool agrees = status.ok() == expectAccept;
      if (agrees) {
        ++agree;
        EXPECT_EQ(acceptedOnPurpose().count(id) + kRefusedOnPurpose.count(id), 0u)
            << id << " is listed as a departure but agrees";
        continue;
      }
      if ((acceptedOnPurpose().count(id) && status.ok()) || (kRefusedOnPurpose.count(id) && !status.ok())) {
        ++excludedSeen;
        continue;
      }
      ADD_FAILURE() << id << " (" << type << (encoding ? ", other encoding" : "") << ") " << test.file.string()
                    << ": " << (status.ok() ? "accepted" : error);
    }
  }
  std::printf(
      "catalog entries %zu, out of scope %zu (XML 1.1, external entities, optional errors, earlier editions), "
      "well-formed but needing DTD-declared entities %zu\n"
      "checked %zu (not-wf %zu, well-formed %zu, other encodings %zu), agree %zu, departures listed %zu\n",
      listed, outOfScope, needEntities, checked, checkedNotWf, checkedWf, checkedEncoding, agree, excludedSeen);
  RecordProperty("checked", static_cast<int>(checked));
  RecordProperty("agree", static_cast<int>(agree));
  EXPECT_EQ(excludedSeen, acceptedOnPurpose().size() + kRefusedOnPurpose.size());
}

}  // namespace
}  // namespace langexport
