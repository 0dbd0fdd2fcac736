// Entry point: picks the command and runs it.
#include <string_view>

#include "app/run.h"

namespace {

struct Command {
  std::string_view name;  // the sub-command's word; empty for the run without one
  int (*run)();
};

// Arguments are not read yet: every start is the export run.
constexpr Command kCommands[] = {
    {"", langexport::runExport},
};

}  // namespace

int main() { return kCommands[0].run(); }
