#pragma once
// What a generated project holds, decided up front from the options and the seed:
// the workbooks with their worksheets and column layouts, the mapping rows and the
// workbook list. Writing the files is a separate step.
#include <cstdint>
#include <string>
#include <vector>

namespace genproject {

// Translation: the name's text in another language (Options::languages).
enum class ColumnKind { Id, Key, Name, Description, Icon, Number, Formula, Remark, Translation };

struct Column {
  int pos = 0;              // 0-based column
  ColumnKind kind = ColumnKind::Remark;
  std::string header;       // text in the header row (row position 1)
  std::string caption;      // text in the caption row (row position 2)
  bool optional = false;    // data rows may leave it out
  bool headerMerged = false;  // the header cell spans this and the next (empty) column
  std::string language{};   // Translation: the table suffix of its language ("en", "ja")
};

struct SheetPlan {
  std::string name;
  bool mapped = false;
  bool numeric = false;     // an unmapped sheet of numbers and formulas
  int rows = 0;             // data rows (from row position 3)
  std::vector<Column> columns;  // ascending pos; a skipped pos is a gap column
  int columnCount = 0;      // one past the last used column
  bool languages = false;   // its names in three languages, placeholders and tags in some
};

struct WorkbookPlan {
  std::string path;         // relative to the design tree
  std::uint64_t seed = 0;
  std::vector<SheetPlan> sheets;
  bool listed = true;       // named by the workbook list
};

struct MappingRow {
  std::string sheet, key, value, table;
};

struct Options {
  int workbooks = 72;
  int rows = 2000;          // average data rows of a mapped worksheet
  std::uint64_t seed = 1;
  // 3: every mapped worksheet holds its names in three language columns, each mapped, with a
  // placeholder in 30 % and a tag in 10 % of the texts (the same in every language).
  int languages = 1;
};

struct ProjectPlan {
  std::vector<WorkbookPlan> workbooks;
  std::vector<MappingRow> mappings;
  std::vector<std::string> listLines;      // "file:sheet", without line end
  std::vector<std::string> tableFolders;   // sub-folders of the output folder
};

ProjectPlan planProject(const Options& opt);

}  // namespace genproject
