/*
 * Gives a GUI-subsystem process usable standard output and error. When both are already usable,
 * for example redirected, nothing changes. Otherwise it attaches the parent's console and replaces
 * each unusable handle with a new CONOUT$ handle.
 */
#include "app/console_streams.h"

#include <windows.h>

namespace {

// A handle that is set but names no file, pipe or console reports FILE_TYPE_UNKNOWN and counts as
// unusable.
bool IsUsable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void UseConsoleWhereNotRedirected(DWORD which, bool consoleAttached) {
    if (IsUsable(::GetStdHandle(which)) || !consoleAttached) return;
    const HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    // Kept open for the program's life: it is the process's standard handle now.
    if (console != INVALID_HANDLE_VALUE) ::SetStdHandle(which, console);
}

}  // namespace

void ConnectStandardHandles() {
    const bool redirected = IsUsable(::GetStdHandle(STD_OUTPUT_HANDLE)) && IsUsable(::GetStdHandle(STD_ERROR_HANDLE));
    // If attaching fails, for example because there is no parent console, both handles are left as
    // they were.
    const bool consoleAttached = !redirected && ::AttachConsole(ATTACH_PARENT_PROCESS);
    UseConsoleWhereNotRedirected(STD_OUTPUT_HANDLE, consoleAttached);
    UseConsoleWhereNotRedirected(STD_ERROR_HANDLE, consoleAttached);
}
