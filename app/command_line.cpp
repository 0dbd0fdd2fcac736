/*
 * Turns the arguments into a CommandLine in one pass from left to right. The sub-command is
 * settled first, because it decides which options the loop accepts; each option that takes a value
 * moves the index past it. The first argument that does not fit ends the pass through usageError,
 * which returns a fresh CommandLine with nothing but the error set, so callers must test error
 * before they use command.
 */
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

// A new form needs an entry here, a case in reportFormName and a word in kFormChoices; without the
// entry, --format refuses its name.
constexpr ReportForm kReportForms[] = {ReportForm::Text,   ReportForm::Json,        ReportForm::GitHub,
                                       ReportForm::Sarif,  ReportForm::CodeQuality, ReportForm::JUnit};
constexpr const char* kFormChoices = "text, json, github, sarif, codequality or junit";

// False when another form was given before.
bool setForm(CommandLine& line, ReportForm form) {
  // A refused form leaves the first one in place, which is what twoForms then names: "--json
  // --format sarif" reports json and sarif, while "--json --format json" passes.
  if (line.form && *line.form != form) return false;
  line.form = form;
  return true;
}

CommandLine twoForms(ReportForm first, ReportForm second) {
  return usageError("two report forms given: " + std::string(reportFormName(first)) + " and " +
                    std::string(reportFormName(second)));
}

}  // namespace

std::string_view reportFormName(ReportForm form) {
  switch (form) {
    case ReportForm::Text: return "text";
    case ReportForm::Json: return "json";
    case ReportForm::GitHub: return "github";
    case ReportForm::Sarif: return "sarif";
    case ReportForm::CodeQuality: return "codequality";
    case ReportForm::JUnit: return "junit";
  }
  // Reached only by a value outside the enum. The switch has no default, so that compilers can
  // warn when a form lacks its case.
  return "text";
}

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine line;
  std::size_t k = 0;
  // Only the first argument can name a sub-command: in "check diff", the second word is an unknown
  // argument.
  if (k < args.size() && (args[k] == "check" || args[k] == "diff" || args[k] == "watch")) {
    line.command = args[k] == "check" ? CommandName::Check : args[k] == "diff" ? CommandName::Diff : CommandName::Watch;
    ++k;
  }
  const bool takesJson = line.command == CommandName::Check || line.command == CommandName::Diff;
  for (; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    // Options read earlier are kept, so "check --lang zh --help" gives the help in Chinese. An
    // option's value is never tested here: "check --baseline --help" takes "--help" as the file
    // name.
    if (arg == "-h" || arg == "--help") {
      line.command = CommandName::Help;
      return line;
    }
    if (arg == "--version") {
      line.command = CommandName::Version;
      return line;
    }
    if (arg == "--json" && line.command == CommandName::Check) {
      if (!setForm(line, ReportForm::Json)) return twoForms(*line.form, ReportForm::Json);
      continue;
    }
    if (arg == "--format" && line.command == CommandName::Check) {
      if (k + 1 == args.size()) return usageError(std::string("--format needs ") + kFormChoices);
      const std::string_view value = args[++k];
      const ReportForm* named = nullptr;
      // Iterating by reference matters: named must point into kReportForms, since a pointer to a
      // loop copy would dangle after the loop.
      for (const ReportForm& form : kReportForms) {
        if (reportFormName(form) == value) named = &form;
      }
      if (named == nullptr) {
        return usageError(std::string("--format takes ") + kFormChoices + ", not " +
                          quoted(value, EscapeMode::ArgumentBytes));
      }
      if (!setForm(line, *named)) return twoForms(*line.form, *named);
      continue;
    }
    if ((arg == "--baseline" || arg == "--write-baseline") && line.command == CommandName::Check) {
      if (k + 1 == args.size()) return usageError(std::string(arg) + " needs a file name");
      std::optional<std::string>& file = arg == "--baseline" ? line.baseline : line.writeBaseline;
      // Even the same name twice is refused, and an empty name counts as given. A repeated --lang
      // is accepted instead, and the last one holds.
      if (file) return usageError(std::string(arg) + " given twice");
      file = std::string(args[++k]);
      continue;
    }
    // Check's --json was handled above as a form, so this one is diff's and leaves form unset.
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
