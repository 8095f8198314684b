#pragma once
// Loading a system DLL from the system folder and nowhere else.

#include "probe/platform.h"

#include <windows.h>

// Loads `fileName` from the system folder by its full path, or answers null.
// The normal search would look in the program's folder and the current folder
// first, where anyone could plant a DLL of that name. The full path (rather
// than LOAD_LIBRARY_SEARCH_SYSTEM32) also works on Windows 7 without the update
// that introduced that flag; its dependencies are then searched from the system
// folder too (LOAD_WITH_ALTERED_SEARCH_PATH). Nothing is loaded when the system
// folder is unknown.
HMODULE LoadFromSystemFolder(Platform& platform, const char* fileName);
