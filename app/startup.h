#pragma once
// What every command settles before it reads anything: the project folder it works in,
// the language of its messages and how its reports look.
#include <string>

#include "platform/language.h"
#include "project/workbook_pipeline.h"

namespace langexport {

struct Startup {
  std::string startFolder;     // where the tool was started
  bool projectFound = false;   // a project folder was found and the tool works there now
  std::string projectFolder;   // that folder, when found
  MessageLanguage language = MessageLanguage::English;
  // Workbooks loaded at once by the export, the check and the watch (workbook_pipeline.h):
  // one a processor, unless the testers' LANGEXPORT_LOADERS says otherwise (loader_setting.h).
  int loaders = defaultLoaderCount();
};

// Walks up from the working folder to the project folder and makes it the working folder,
// so that every path stays relative to it. When none is found the tool stays where it was
// started, as if it were the project folder.
Startup enterProjectFolder();

// The line said when the mapping workbook can't be opened and no project folder was found:
// where the search started and where the tool must run. Line end included.
std::string projectNotFoundLine(const Startup& startup);

// The line said once, on a console, when the tool was started below the project folder:
// which folder it took. Empty when it started in the project folder itself or found none.
std::string projectFolderLine(const Startup& startup);

}  // namespace langexport
