// Makes the .xlsx twin of a generated project: every workbook under the design tree saved
// as .xlsx beside the same mapping workbook, and the workbook list naming the .xlsx files,
// so that both projects export the same tables.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "xlsx_twin.h"

namespace fs = std::filesystem;

namespace {

// These paths are relative, so the same constants can be joined to either project root. kMapping
// is built from kDesign and must stay below it, because constants in one source file are
// initialised in the order they are written.
const fs::path kDesign = fs::u8path("策划脚本");
const fs::path kTools = fs::u8path("工具库文件");
const fs::path kMapping = kDesign / "clientConfig" / "language.xml";

// Binary mode keeps CRLF line ends as they are. A file that cannot be opened gives an empty
// string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The list with each workbook line's ".xml:" turned into ".xlsx:".
std::string twinList(const std::string& list) {
  std::string out;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    // The line keeps its line end, and a last line without one runs to the end of the text.
    end = end == std::string::npos ? list.size() : end + 1;
    std::string line = list.substr(start, end - start);
    // Looking for the colon as well restricts the change to a file name followed by a sheet:
    // "a/b.xml:Item000" becomes "a/b.xlsx:Item000". Lines without a match are copied unchanged.
    if (const std::size_t at = line.find(".xml:"); at != std::string::npos) line.replace(at, 5, ".xlsx:");
    out += line;
    start = end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // --layout excel (the default) | str | inline: how the worksheets hold their texts (TwinLayout).
  genproject::TwinLayout layout = genproject::TwinLayout::Excel;
  if (argc == 5 && std::string(argv[1]) == "--layout") {
    const std::string name = argv[2];
    if (name == "str") layout = genproject::TwinLayout::StringValues;
    else if (name == "inline") layout = genproject::TwinLayout::InlineStrings;
    else if (name != "excel") argc = 0;
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: langexport_xlsx_twin [--layout excel|str|inline] FROM_PROJECT TO_PROJECT\n");
    return 2;
  }
  const fs::path from(argv[1]), to(argv[2]);
  try {
    // The whole target folder is deleted first, so no workbook of an earlier run stays behind.
    fs::remove_all(to);
    fs::create_directories(to / kDesign / "clientConfig");
    fs::copy_file(from / kMapping, to / kMapping);
    for (const auto& e : fs::recursive_directory_iterator(from / kTools)) {
      const fs::path rel = fs::relative(e.path(), from);
      // Only the folders of this tree are recreated; the list is written separately because its
      // text changes.
      if (e.is_directory()) fs::create_directories(to / rel);
    }
    std::ofstream(to / kTools / "LuaConfig.txt", std::ios::binary) << twinList(readAll(from / kTools / "LuaConfig.txt"));

    std::size_t workbooks = 0, xmlBytes = 0, xlsxBytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(from / kDesign)) {
      if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
      const fs::path rel = fs::relative(e.path(), from);
      // The mapping workbook was already copied and stays in its XML form.
      if (rel == kMapping) continue;
      pugi::xml_document doc;
      const std::string bytes = readAll(e.path());
      // parse_ws_pcdata keeps text made only of white space, which the default flags would drop
      // from the tree.
      if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
        std::fprintf(stderr, "langexport_xlsx_twin: cannot parse %s\n", e.path().string().c_str());
        return 1;
      }
      fs::path out = to / rel;
      out.replace_extension(".xlsx");
      fs::create_directories(out.parent_path());
      xlsxBytes += genproject::writeXlsxTwin(doc, out.string(), layout);
      xmlBytes += bytes.size();
      ++workbooks;
    }
    std::printf("workbooks %zu, XML Spreadsheet 2003 bytes %zu, .xlsx bytes %zu\n", workbooks, xmlBytes, xlsxBytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "langexport_xlsx_twin: %s\n", e.what());
    return 1;
  }
  return 0;
}
