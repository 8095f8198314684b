#pragma once
// Writes an empty file named `marker` in the folder of `module`; answers its path.

#include <windows.h>

#include <string>

inline std::string LeaveMarkerBeside(HMODULE module, const char* marker) {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    std::string folder(path, length);
    folder.resize(folder.rfind('\\') + 1);
    const HANDLE file = ::CreateFileA((folder + marker).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return folder + marker;
}
