#pragma once
// What the command line asks for. Parsing only: nothing is run or printed here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/messages.h"

namespace langexport {

enum class CommandName { Export, Check, Diff, Watch, Help, Version };

// The forms of the check's report: text lines, JSON Lines, and the forms CI services read.
enum class ReportForm { Text, Json, GitHub, Sarif, CodeQuality, JUnit };

// The name `--format` takes for the form ("text", "json", "github", ...).
std::string_view reportFormName(ReportForm form);

struct CommandLine {
  CommandName command = CommandName::Export;
  std::optional<ReportForm> form;           // check: --format or --json; else chosen by the check
  bool json = false;                        // diff: JSON Lines instead of text lines
  std::optional<MessageLanguage> language;  // check, diff, watch: --lang zh|en; else the system's
  std::optional<std::string> baseline;       // check: --baseline FILE, as given
  std::optional<std::string> writeBaseline;  // check: --write-baseline FILE, as given
  std::string error;                        // not empty: the one-line usage error (exit status 2)
};

// Reads the arguments after the program's name: an optional sub-command ("check", "diff", "watch"),
// then its options. "-h"/"--help" and "--version" answer wherever they stand, unless an
// argument before them was already not understood. A form given twice must be the same form.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

}  // namespace langexport
