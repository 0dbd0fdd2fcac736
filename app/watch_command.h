#pragma once
// `langexport watch`: the export at once and again after every save, each followed by
// what the check finds new, until interrupted.

#include "app/command_line.h"
#include "app/startup.h"

namespace langexport {

// Returns 0 when interrupted; 1 when the project's folders can't be watched at all.
int runWatchCommand(const CommandLine& line, const Startup& startup);

}  // namespace langexport
