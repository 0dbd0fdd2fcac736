#pragma once
// What the command line asks for. Parsing only: nothing is run or printed here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/messages.h"

namespace langexport {

enum class CommandName { Export, Check, Diff, Watch, Help, Version };

struct CommandLine {
  CommandName command = CommandName::Export;
  bool json = false;                        // check, diff: JSON Lines instead of text lines
  std::optional<MessageLanguage> language;  // check, diff, watch: --lang zh|en; else the system's
  std::string error;                        // not empty: the one-line usage error (exit status 2)
};

// Reads the arguments after the program's name: an optional sub-command ("check", "diff", "watch"),
// then its options. "-h"/"--help" and "--version" answer wherever they stand, unless an
// argument before them was already not understood.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

}  // namespace langexport
