/*
 * Builds a system DLL's full path from the reported system folder and loads it from there alone.
 */
#include "probe/system_library.h"

#include "probe/paths.h"
#include "probe/system_folders.h"

HMODULE LoadFromSystemFolder(Platform& platform, const char* fileName) {
    const std::string path = JoinFolder(StripTrailingBackslash(GetSystemFolder(platform)), std::string("\\") + fileName);
    if (path.empty()) return nullptr;
    return ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
