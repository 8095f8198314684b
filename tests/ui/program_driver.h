#pragma once
// Drives the real program from outside its process, as a user's clicks would:
// finds its windows, reads their texts and places, clicks, answers its boxes.

#include "probe/unique_handle.h"
#include "support/temp_folder.h"
#include "support/windows_folder_files.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A copy of the built program in `payloadFolder`, started there (or with
// `currentFolder` as its current folder) and ended when the guard goes.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& payloadFolder, const std::string& currentFolder = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    DWORD ProcessId() const { return program_.id; }
    // The exit code once the program has ended within `milliseconds`.
    std::optional<DWORD> WaitForExit(DWORD milliseconds);

private:
    StartedProcess program_;
};

// Polls `condition` until it holds or `milliseconds` have passed.
bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = 10000);

// Visible top-level windows of a process, optionally of one class.
std::vector<HWND> TopLevelWindows(DWORD processId, const char* windowClass = nullptr);
// The process's visible dialog titled `title`, or null.
HWND FindDialog(DWORD processId, const std::string& title);
// The text of a message box.
std::string MessageBoxText(HWND box);
// A click that does not wait for what the click opens.
void PostClick(HWND button);

struct ControlView {
    int id = 0;
    std::string text;
    RECT place{};  // in the dialog's client area, pixels
    bool visible = false;
};
// Every child control of `dialog`, read from outside.
std::vector<ControlView> ReadControls(HWND dialog);
