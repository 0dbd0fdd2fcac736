#include "app/diff_command.h"

#include <functional>
#include <string>
#include <vector>

#include "app/run.h"
#include "diff/change_lines.h"
#include "platform/console.h"
#include "text/escape.h"

namespace langexport {
namespace {

// A report as one JSON line, so that the output stays JSON Lines.
void printJsonReport(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::string line = "{\"problem\":\"";
  appendEscaped(line, text, EscapeMode::JsonString);
  line += "\"}\n";
  writeConsole(ConsoleStream::Out, line);
}

}  // namespace

int runDiff(const CommandLine& line, const Startup& startup) {
  const MessageLanguage language = line.language.value_or(startup.language);
  // Text: the reports exactly as the export prints them.
  const std::function<void(std::string_view)> reportTo = line.json ? printJsonReport : nullptr;
  std::vector<PreviewedTable> tables;
  const PreviewOutcome outcome = previewExport(startup, reportTo, tables);
  const int problems = outcome.problems;
  // Past a report that ends the run there is nothing to compare; the text then ends as the
  // export's does.
  if (outcome.ended && !line.json) return 1;
  for (const PreviewedTable& table : tables) {
    TableDiff diff;
    const TableChange change = tableChange(table.name, table.oldExists, table.text.oldText, table.text.newText, &diff);
    std::string out;
    if (line.json) {
      appendChangeJson(out, change, diff);
    } else {
      appendChangeLines(out, change, diff, language);
    }
    writeConsole(ConsoleStream::Out, out);
  }
  if (line.json) {
    writeConsole(ConsoleStream::Out, "{\"tables\":" + std::to_string(tables.size()) +
                                         ",\"problems\":" + std::to_string(problems) + "}\n");
  } else {
    writeConsole(ConsoleStream::Out, changedTablesLine(tables.size(), language));
  }
  return problems > 0 ? 1 : 0;
}

}  // namespace langexport
