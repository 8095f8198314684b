#pragma once
// Starting another program.

#include "probe/unique_handle.h"

#include <windows.h>

#include <string>

struct StartOptions {
    std::string application;    // the executable; empty: the command line's first token names it
    std::string currentFolder;  // empty: this process's
    DWORD creationFlags = 0;
    bool showWindow = false;    // STARTF_USESHOWWINDOW with SW_SHOW
    // Both set: the program's standard output and error, inherited by it.
    HANDLE standardOutput = nullptr;
    HANDLE standardError = nullptr;
    // Let the program inherit this process's inheritable handles even without
    // standard handles given.
    bool inheritHandles = false;
};

// Starts `commandLine` with CreateProcessA. The started process's handles, or
// an empty StartedProcess when it could not be started; then `error`, when
// given, holds the system's reason.
StartedProcess StartProcess(const std::string& commandLine, const StartOptions& options = {},
                            DWORD* error = nullptr);
