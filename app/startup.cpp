/*
 * Fills one Startup in stages and, on success, moves the process into the project folder; the two
 * message builders then work from that record alone, without looking at the disk again.
 */
#include "app/startup.h"

#include "app/loader_setting.h"
#include "app/project_folder.h"
#include "config/paths.h"
#include "platform/folders.h"

namespace langexport {

Startup enterProjectFolder() {
  Startup startup;
  startup.language = systemMessageLanguage();
  startup.loaders = loaderSetting();
  // Language and loader count are already set here, so a caller has them even when the working
  // folder can't be read.
  if (!currentWorkingFolder(startup.startFolder).ok()) return startup;
  const std::optional<std::string> project = findProjectFolderOnDisk(startup.startFolder);
  // Starting in the project folder itself needs no move. If the move fails, projectFound stays
  // false and projectFolder empty, so the two always agree.
  if (project && (*project == startup.startFolder || changeWorkingFolder(*project).ok())) {
    startup.projectFound = true;
    startup.projectFolder = *project;
  }
  return startup;
}

std::string projectNotFoundLine(const Startup& startup) {
  const std::string design(kDesignTree);
  const std::string tools(kToolTree);
  if (startup.language == MessageLanguage::Chinese) {
    return "从 " + startup.startFolder + " 向上没有找到项目文件夹：请在包含 " + design + " 和 " + tools +
           " 的文件夹（或其中任一子文件夹）内运行 langexport\n";
  }
  return "no project folder found from " + startup.startFolder + " upwards: run langexport inside the folder that holds " +
         design + " and " + tools + " (or any folder below it)\n";
}

std::string projectFolderLine(const Startup& startup) {
  if (!startup.projectFound || startup.projectFolder == startup.startFolder) return "";
  if (startup.language == MessageLanguage::Chinese) return "在项目文件夹 " + startup.projectFolder + " 中工作\n";
  return "working in the project folder " + startup.projectFolder + "\n";
}

}  // namespace langexport
