#include "app/command_line.h"

#include "text/escape.h"

namespace langexport {
namespace {

// Arguments are quoted as given, control characters shown, so that the error stays one line.
CommandLine usageError(std::string text) {
  CommandLine line;
  line.error = "langexport: " + std::move(text) + " (see langexport --help)";
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine line;
  std::size_t k = 0;
  if (k < args.size() && (args[k] == "check" || args[k] == "diff" || args[k] == "watch")) {
    line.command = args[k] == "check" ? CommandName::Check : args[k] == "diff" ? CommandName::Diff : CommandName::Watch;
    ++k;
  }
  const bool takesJson = line.command == CommandName::Check || line.command == CommandName::Diff;
  for (; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    if (arg == "-h" || arg == "--help") {
      line.command = CommandName::Help;
      return line;
    }
    if (arg == "--version") {
      line.command = CommandName::Version;
      return line;
    }
    if (arg == "--json" && takesJson) {
      line.json = true;
      continue;
    }
    if (arg == "--lang" && line.command != CommandName::Export) {
      if (k + 1 == args.size()) return usageError("--lang needs zh or en");
      const std::string_view value = args[++k];
      if (value == "zh") {
        line.language = MessageLanguage::Chinese;
      } else if (value == "en") {
        line.language = MessageLanguage::English;
      } else {
        return usageError("--lang takes zh or en, not " + quoted(value, EscapeMode::ArgumentBytes));
      }
      continue;
    }
    return usageError("unknown argument " + quoted(arg, EscapeMode::ArgumentBytes));
  }
  return line;
}

}  // namespace langexport
