/*
 * Pins how parseCommandLine turns a list of arguments into a command with its options, or into one
 * line of refusal text. The tests call the parser directly, with the program's name left out of
 * the list, so an empty list means the export. Accepted lists run through a table of rows compared
 * field by field, baseline file names have a test of their own, and refused lists are paired with
 * their exact message. The tests share no state, so their order doesn't matter.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace langexport {
namespace {

// Rows fill this by position, so a new field belongs at the end with a default, as json has;
// otherwise the existing rows shift.
struct Case {
  const char* name;
  std::vector<std::string_view> args;
  CommandName command;
  // Empty means no form was asked for, which differs from Text: plain "check" leaves it empty,
  // "check --format text" sets it.
  std::optional<ReportForm> form;
  std::optional<MessageLanguage> language;
  // Stays false for "check --json", which sets form to Json instead; "diff --json" sets this and
  // leaves form empty.
  bool json = false;  // diff's --json
};

TEST(CommandLine, ReadsCommandsAndOptions) {
  const std::vector<Case> cases = {
      {"nothing: the export", {}, CommandName::Export, std::nullopt, std::nullopt},
      {"check", {"check"}, CommandName::Check, std::nullopt, std::nullopt},
      {"check as JSON in Chinese", {"check", "--json", "--lang", "zh"}, CommandName::Check, ReportForm::Json,
       MessageLanguage::Chinese},
      {"language first", {"check", "--lang", "en", "--json"}, CommandName::Check, ReportForm::Json,
       MessageLanguage::English},
      {"text form", {"check", "--format", "text"}, CommandName::Check, ReportForm::Text, std::nullopt},
      {"json form", {"check", "--format", "json"}, CommandName::Check, ReportForm::Json, std::nullopt},
      {"github form", {"check", "--format", "github"}, CommandName::Check, ReportForm::GitHub, std::nullopt},
      {"sarif form", {"check", "--format", "sarif"}, CommandName::Check, ReportForm::Sarif, std::nullopt},
      {"codequality form", {"check", "--format", "codequality"}, CommandName::Check, ReportForm::CodeQuality,
       std::nullopt},
      {"junit form", {"check", "--format", "junit"}, CommandName::Check, ReportForm::JUnit, std::nullopt},
      {"the same form twice", {"check", "--json", "--format", "json"}, CommandName::Check, ReportForm::Json,
       std::nullopt},
      {"watch", {"watch", "--lang", "zh"}, CommandName::Watch, std::nullopt, MessageLanguage::Chinese},
      {"diff", {"diff"}, CommandName::Diff, std::nullopt, std::nullopt},
      {"diff as JSON in English", {"diff", "--json", "--lang", "en"}, CommandName::Diff, std::nullopt,
       MessageLanguage::English, true},
      {"help after diff", {"diff", "--help"}, CommandName::Help, std::nullopt, std::nullopt},
      {"help", {"--help"}, CommandName::Help, std::nullopt, std::nullopt},
      {"short help", {"-h"}, CommandName::Help, std::nullopt, std::nullopt},
      {"help after a command", {"check", "-h"}, CommandName::Help, std::nullopt, std::nullopt},
      {"version", {"--version"}, CommandName::Version, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    // An empty error is the sign of an accepted list, so it is checked before the fields that
    // depend on it.
    EXPECT_EQ(line.error, "") << c.name;
    EXPECT_EQ(line.command, c.command) << c.name;
    EXPECT_EQ(line.form, c.form) << c.name;
    EXPECT_EQ(line.json, c.json) << c.name;
    EXPECT_EQ(line.language, c.language) << c.name;
  }
}

// Each option takes the argument after it as its file name, and both may stand in one call. The
// test creates neither file.
TEST(CommandLine, ReadsBaselineFiles) {
  const CommandLine both = parseCommandLine({"check", "--baseline", "old.txt", "--write-baseline", "new.txt"});
  EXPECT_EQ(both.error, "");
  EXPECT_EQ(both.baseline, "old.txt");
  EXPECT_EQ(both.writeBaseline, "new.txt");
  // An option left out must give no value rather than an empty name.
  const CommandLine none = parseCommandLine({"check"});
  EXPECT_FALSE(none.baseline.has_value());
  EXPECT_FALSE(none.writeBaseline.has_value());
}

TEST(CommandLine, RefusesWhatItDoesNotKnowInOneLine) {
  // Options count only after a command that takes them: "--json" is refused alone and after watch.
  // The first bad argument decides, so "x" is reported although "--help" follows. A line break
  // inside an argument is shown as \x0a, which keeps the message on one line. Two different forms
  // are named in the order given, while the same form twice is accepted above.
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
      {{"check", "--format"},
       "langexport: --format needs text, json, github, sarif, codequality or junit (see langexport --help)"},
      {{"check", "--format", "xml"},
       "langexport: --format takes text, json, github, sarif, codequality or junit, not \"xml\" "
       "(see langexport --help)"},
      {{"check", "--json", "--format", "sarif"},
       "langexport: two report forms given: json and sarif (see langexport --help)"},
      {{"check", "--format", "github", "--format", "junit"},
       "langexport: two report forms given: github and junit (see langexport --help)"},
      {{"check", "--baseline"}, "langexport: --baseline needs a file name (see langexport --help)"},
      {{"check", "--write-baseline"}, "langexport: --write-baseline needs a file name (see langexport --help)"},
      {{"check", "--baseline", "a", "--baseline", "b"}, "langexport: --baseline given twice (see langexport --help)"},
      {{"watch", "--baseline", "a"}, "langexport: unknown argument \"--baseline\" (see langexport --help)"},
      {{"watch", "--format", "text"}, "langexport: unknown argument \"--format\" (see langexport --help)"},
  };
  // Only the error is compared, so the other fields of a refused line are left open here.
  for (const auto& [args, error] : cases) EXPECT_EQ(parseCommandLine(args).error, error);
}

}  // namespace
}  // namespace langexport
