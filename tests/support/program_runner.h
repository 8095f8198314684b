#pragma once
// Starts a program with its standard output and error redirected to files and
// waits for it, as deployment tools and scripts do.

#include <windows.h>

#include <string>

struct ProgramRun {
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

// Runs `commandLine` in `currentFolder` (the caller's when empty).
ProgramRun RunProgram(const std::string& commandLine, const std::string& currentFolder = {});

// The same with a UTF-16 command line, for letters no ANSI code page holds.
ProgramRun RunProgram(const std::wstring& commandLine);
