// Writes a project that loads the check rather than the decoder: workbooks whose worksheets
// hold the same keys (so that every row past the first workbook's is a duplicate key), rows
// whose values hold commas (a finding per row), and a mapping workbook of many rows whose
// table names clash in pairs. For measuring the check's peak memory and time by hand.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "testkit/workbook_xml.h"

namespace fs = std::filesystem;
using namespace langexport::testkit;

namespace {

struct Options {
  std::string out;
  long workbooks = 2;
  long rows = 1000;          // data rows of each workbook's one worksheet
  long mappingRows = 0;      // mapping rows past the one that maps the worksheet
  bool valueCommas = false;  // every value holds a comma
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: langexport_check_load_project --out DIR [--workbooks N] [--rows N] [--mapping-rows N]"
               " [--value-commas]\n"
               "  N workbooks b0.xml.. each with one worksheet 道具 of N data rows keyed k0, k1, ... (the same\n"
               "  keys in every workbook: a duplicate key per row past the first workbook's), all into table item;\n"
               "  --mapping-rows adds mapping rows for worksheets no workbook holds, into tables t<i> and T<i>\n"
               "  (a table name clash per pair); --value-commas puts a comma in every value\n");
  std::exit(2);
}

// Writes `text` and empties it once it is large, so that a workbook of GBs needs little memory.
class Sink {
 public:
  explicit Sink(const fs::path& path) : file_(std::fopen(path.string().c_str(), "wb")) {
    if (file_ == nullptr) {
      std::perror(path.string().c_str());
      std::exit(1);
    }
  }
  ~Sink() {
    flush();
    std::fclose(file_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  std::string& text() { return text_; }
  void settle() {
    if (text_.size() >= (4u << 20)) flush();
  }

 private:
  void flush() {
    if (std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) {
      std::perror("write");
      std::exit(1);
    }
    text_.clear();
  }
  std::FILE* file_;
  std::string text_;
};

void writeWorkbook(const fs::path& path, const Options& opt) {
  Sink sink(path);
  std::string& out = sink.text();
  appendWorkbookStart(out, kExcelLayout);
  appendWorksheetStart(out, kExcelLayout, "道具");
  appendTableStart(out, kExcelLayout, "");
  appendRow(out, kExcelLayout, XmlRow{{"说明"}});
  appendRow(out, kExcelLayout, XmlRow{{"id"}, {"名称"}});
  appendRow(out, kExcelLayout, XmlRow{{"string"}, {"string"}});
  const std::string valuePrefix(opt.valueCommas ? "名称," : "名称");
  for (long r = 0; r < opt.rows; ++r) {
    const std::string number = std::to_string(r);
    std::string key(1, 'k');
    key += number;
    std::string value = valuePrefix;
    value += number;
    appendRow(out, kExcelLayout, XmlRow{{std::move(key)}, {std::move(value)}});
    sink.settle();
  }
  appendTableEnd(out, kExcelLayout);
  appendWorksheetEnd(out, kExcelLayout);
  appendWorkbookEnd(out, kExcelLayout);
}

void writeMappingWorkbook(const fs::path& path, const Options& opt) {
  Sink sink(path);
  std::string& out = sink.text();
  appendWorkbookStart(out, kExcelLayout);
  appendWorksheetStart(out, kExcelLayout, "language");
  appendTableStart(out, kExcelLayout, "");
  appendRow(out, kExcelLayout, XmlRow{{"多语言配置"}});
  appendRow(out, kExcelLayout, XmlRow{{"id"}, {"sheet"}, {"key"}, {"value"}, {"file"}});
  appendRow(out, kExcelLayout, XmlRow{{"int"}, {"string"}, {"string"}, {"string"}, {"string"}});
  appendRow(out, kExcelLayout, XmlRow{{"1"}, {"道具"}, {"id"}, {"名称"}, {"item"}});
  for (long k = 0; k < opt.mappingRows; ++k) {
    const std::string pair = std::to_string(k / 2);
    std::string sheet("s");
    std::string table(k % 2 == 0 ? "t" : "T");
    appendRow(out, kExcelLayout,
              XmlRow{{std::to_string(k + 2)}, {sheet.append(pair)}, {"id"}, {"名称"}, {table.append(pair)}});
    sink.settle();
  }
  appendTableEnd(out, kExcelLayout);
  appendWorksheetEnd(out, kExcelLayout);
  appendWorkbookEnd(out, kExcelLayout);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--value-commas") {
      opt.valueCommas = true;
      continue;
    }
    if (i + 1 >= argc) usage();
    const std::string value = argv[++i];
    if (arg == "--out") {
      opt.out = value;
    } else if (arg == "--workbooks") {
      opt.workbooks = std::atol(value.c_str());
    } else if (arg == "--rows") {
      opt.rows = std::atol(value.c_str());
    } else if (arg == "--mapping-rows") {
      opt.mappingRows = std::atol(value.c_str());
    } else {
      usage();
    }
  }
  if (opt.out.empty() || opt.workbooks < 0 || opt.rows < 0 || opt.mappingRows < 0) usage();

  const fs::path root(opt.out);
  const fs::path design = root / "策划脚本";
  const fs::path tools = root / "工具库文件";
  fs::create_directories(design / "clientConfig");
  fs::create_directories(tools / "client_csv_config");
  writeMappingWorkbook(design / "clientConfig" / "language.xml", opt);
  Sink list(tools / "LuaConfig.txt");
  for (long w = 0; w < opt.workbooks; ++w) {
    std::string name("b");
    name.append(std::to_string(w)).append(".xml");
    writeWorkbook(design / name, opt);
    list.text().append(name).append(":道具\n");
  }
  return 0;
}
