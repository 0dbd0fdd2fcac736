#include "app/help_text.h"

namespace langexport {

std::string_view helpText() {
  // Kept within 80 columns: it is read in a console window.
  return "Usage: langexport [check [--json] [--lang zh|en] | watch [--lang zh|en]]\n"
         "       langexport -h | --help | --version\n"
         "\n"
         "Exports the text columns of the design workbooks (XML Spreadsheet 2003)\n"
         "into two-column Key,Value CSV tables for the game client.\n"
         "\n"
         "The project folder it works in holds:\n"
         "  策划脚本/                           the design workbooks (*.xml)\n"
         "  策划脚本/clientConfig/language.xml  the mapping workbook: worksheet, key\n"
         "                                      header, value header, table\n"
         "  工具库文件/LuaConfig.txt            the workbook list, \"file:worksheet\"\n"
         "  工具库文件/client_csv_config/       receives the tables, <table>.csv\n"
         "It may be started in any folder inside the project: it walks up to the\n"
         "first folder that holds 策划脚本 or 工具库文件 and works there.\n"
         "\n"
         "Commands:\n"
         "  (none)        export every mapped worksheet into its table\n"
         "  check         check the design data and report problems; writes nothing\n"
         "    --json        the report as JSON\n"
         "    --lang zh|en  the report's language (default: the system's)\n"
         "  watch         export again every time a workbook or list is saved, each\n"
         "                time followed by what the check finds new (Ctrl+C ends)\n"
         "    --lang zh|en  the language of those findings\n"
         "\n"
         "Options:\n"
         "  -h, --help    show this text\n"
         "  --version     show the version\n"
         "\n"
         "An export exits with status 1 when it reported a problem, else 0.\n";
}

}  // namespace langexport
