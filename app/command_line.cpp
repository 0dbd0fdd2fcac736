#include "app/command_line.h"

namespace langexport {
namespace {

CommandLine usageError(std::string text) {
  CommandLine line;
  line.error = "langexport: " + std::move(text) + " (see langexport --help)";
  return line;
}

// Quoted as given, with control characters shown, so that the error stays one line.
std::string shown(std::string_view arg) {
  std::string out = "\"";
  for (const char c : arg) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine line;
  std::size_t k = 0;
  if (k < args.size() && (args[k] == "check" || args[k] == "watch")) {
    line.command = args[k] == "check" ? CommandName::Check : CommandName::Watch;
    ++k;
  }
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
    if (arg == "--json" && line.command == CommandName::Check) {
      line.json = true;
      continue;
    }
    if (arg == "--lang" && (line.command == CommandName::Check || line.command == CommandName::Watch)) {
      if (k + 1 == args.size()) return usageError("--lang needs zh or en");
      const std::string_view value = args[++k];
      if (value == "zh") {
        line.language = MessageLanguage::Chinese;
      } else if (value == "en") {
        line.language = MessageLanguage::English;
      } else {
        return usageError("--lang takes zh or en, not " + shown(value));
      }
      continue;
    }
    return usageError("unknown argument " + shown(arg));
  }
  return line;
}

}  // namespace langexport
