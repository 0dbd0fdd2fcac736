#pragma once
// One design-data mistake found by the check, and where it stands.
//
// Where, from the fields set (the text form is written by formatLocation):
//   file only                          a whole file             策划脚本/道具表.xml
//   line > 0                           a workbook-list line     工具库文件/LuaConfig.txt:7
//   hasSheet                           a whole worksheet        策划脚本/道具表.xml:道具
//   hasSheet, row > 0, column >= 0     one cell                 策划脚本/道具表.xml:道具!A15
//   hasSheet, row > 0, column < 0      a whole row              策划脚本/道具表.xml:道具!15:15
//   hasSheet, row == 0, column >= 0    a whole column           策划脚本/道具表.xml:道具!C:C
// A row or column alone is written as Excel writes a whole row or column, so that typing
// the part after "!" into Excel's name box selects exactly what is meant. Row and column
// count only with a sheet; a sheet name is written as it is, without Excel's quotes.
#include <cstdint>
#include <string>
#include <vector>

namespace langexport {

enum class Severity { Error, Warning };

// Another cell a finding names beside the one it stands at (a reference it was compared with).
struct RelatedCell {
  std::string file;
  std::string sheet;
  std::int64_t row = 0;      // Excel's 1-based row
  std::int64_t column = -1;  // 0-based column position
};

struct Finding {
  Severity severity = Severity::Error;
  std::string code;     // stable identifier, the same in every language
  std::string message;  // in the caller's language; says what to do in Excel
  std::string file;     // relative to the project folder, "/" separated
  std::string sheet;    // worksheet name, when hasSheet
  bool hasSheet = false;
  std::int64_t row = 0;      // Excel's 1-based row; 0 for none
  std::int64_t column = -1;  // 0-based column position; -1 for none
  std::int64_t line = 0;     // 1-based line of a text file; 0 for none
  std::vector<RelatedCell> related;  // other cells it names; its message names them too
};

}  // namespace langexport
