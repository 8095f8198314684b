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

// A function of the system DLL `fileName`, bound at run time rather than
// imported, so that programs that never call it never load the DLL: loaded
// as LoadFromSystemFolder loads it (and left loaded, for the function's
// sake), the function found by `name`. Null when either is missing.
template <typename Function>
Function BindSystemFunction(Platform& platform, const char* fileName, const char* name) {
    const HMODULE library = LoadFromSystemFolder(platform, fileName);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}
