#pragma once
// How many loaders the commands that read the workbooks start: the default, or what the
// environment variable LANGEXPORT_LOADERS says, so that tests and testers can run the same
// project with 1, 2 or 8 loaders on any machine and compare what it writes.
namespace langexport {

// The variable's count when it is one from 0 (each workbook loaded on the calling thread)
// to kLoaderSettingMost; anything else, or none, gives defaultLoaderCount().
inline constexpr int kLoaderSettingMost = 64;
int loaderSetting();

}  // namespace langexport
