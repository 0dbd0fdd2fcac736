#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace langexport {
namespace {

struct Case {
  const char* name;
  std::vector<std::string_view> args;
  CommandName command;
  bool json = false;
  std::optional<MessageLanguage> language;
};

TEST(CommandLine, ReadsCommandsAndOptions) {
  const std::vector<Case> cases = {
      {"nothing: the export", {}, CommandName::Export, false, std::nullopt},
      {"check", {"check"}, CommandName::Check, false, std::nullopt},
      {"check as JSON in Chinese", {"check", "--json", "--lang", "zh"}, CommandName::Check, true, MessageLanguage::Chinese},
      {"language first", {"check", "--lang", "en", "--json"}, CommandName::Check, true, MessageLanguage::English},
      {"watch", {"watch", "--lang", "zh"}, CommandName::Watch, false, MessageLanguage::Chinese},
      {"diff", {"diff"}, CommandName::Diff, false, std::nullopt},
      {"diff as JSON in English", {"diff", "--json", "--lang", "en"}, CommandName::Diff, true, MessageLanguage::English},
      {"help after diff", {"diff", "--help"}, CommandName::Help, false, std::nullopt},
      {"help", {"--help"}, CommandName::Help, false, std::nullopt},
      {"short help", {"-h"}, CommandName::Help, false, std::nullopt},
      {"help after a command", {"check", "-h"}, CommandName::Help, false, std::nullopt},
      {"version", {"--version"}, CommandName::Version, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.error, "") << c.name;
    EXPECT_EQ(line.command, c.command) << c.name;
    EXPECT_EQ(line.json, c.json) << c.name;
    EXPECT_EQ(line.language, c.language) << c.name;
  }
}

TEST(CommandLine, RefusesWhatItDoesNotKnowInOneLine) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"export"}, "langexport: unknown argument \"export\" (see langexport --help)"},
      {{"--json"}, "langexport: unknown argument \"--json\" (see langexport --help)"},
      {{"watch", "--json"}, "langexport: unknown argument \"--json\" (see langexport --help)"},
      {{"check", "--lang"}, "langexport: --lang needs zh or en (see langexport --help)"},
      {{"check", "--lang", "fr"}, "langexport: --lang takes zh or en, not \"fr\" (see langexport --help)"},
      {{"check", "a\nb"}, "langexport: unknown argument \"a\\x0ab\" (see langexport --help)"},
      {{"check", "check"}, "langexport: unknown argument \"check\" (see langexport --help)"},
      {{"diff", "check"}, "langexport: unknown argument \"check\" (see langexport --help)"},
      {{"diff", "--lang", "de"}, "langexport: --lang takes zh or en, not \"de\" (see langexport --help)"},
      {{"--lang", "en"}, "langexport: unknown argument \"--lang\" (see langexport --help)"},
      {{"x", "--help"}, "langexport: unknown argument \"x\" (see langexport --help)"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(parseCommandLine(args).error, error);
}

}  // namespace
}  // namespace langexport
