/*
 * Drives the program from outside: RunningProgram copies the built program into a payload folder
 * and starts it, while free functions find its windows and act on them by posting messages.
 * EnumWindows and EnumChildWindows each receive a pointer to a local collector through LPARAM,
 * which the callbacks cast back and fill. Both callbacks return TRUE every time, so each
 * enumeration visits every window.
 */
#include "program_driver.h"

#include "dialog_fixture.h"
#include "probe/process_start.h"
#include "probe/system_folders.h"

#include <stdexcept>

RunningProgram::RunningProgram(const std::string& payloadFolder, const std::string& currentFolder) {
    const std::string program = payloadFolder + "\\ActivateCustomisation.exe";
    MakeFolders(payloadFolder);
    // The copy overwrites any earlier one; a failed copy or start throws, so no guard exists
    // without a started process.
    if (!::CopyFileA(PROGRAM_PATH, program.c_str(), FALSE)) throw std::runtime_error("cannot copy the program");
    StartOptions options;
    options.application = program;
    // An empty currentFolder makes the program run in its own payload folder.
    options.currentFolder = currentFolder.empty() ? payloadFolder : currentFolder;
    // The path is quoted so a folder with spaces still names one program.
    program_ = StartProcess("\"" + program + "\"", options);
    if (!program_.process) throw std::runtime_error("cannot start " + program);
}

RunningProgram::~RunningProgram() {
    const HANDLE process = program_.process.Get();
    // A zero timeout only tests whether the process has ended; a running one is ended with code 99
    // and given up to five seconds to go.
    if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process, 99);
        ::WaitForSingleObject(process, 5000);
    }
}

std::optional<DWORD> RunningProgram::WaitForExit(DWORD milliseconds) {
    // A timeout or failed wait gives nullopt, so a still-running program is not mistaken for exit
    // code 0.
    if (::WaitForSingleObject(program_.process.Get(), milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(program_.process.Get(), &code);
    return code;
}

bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    // The deadline is checked after each try, so condition runs at least once even for zero
    // milliseconds; tries are 50 ms apart.
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() > end) return false;
        ::Sleep(50);
    }
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char windowClass[64] = {};
    ::GetClassNameA(window, windowClass, sizeof windowClass);
    if (owner == search.processId && ::IsWindowVisible(window) &&
        (search.windowClass == nullptr || std::string(windowClass) == search.windowClass)) {
        search.found.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK CollectControl(HWND control, LPARAM context) {
    auto& controls = *reinterpret_cast<std::vector<ControlView>*>(context);
    ControlView view;
    view.id = ::GetDlgCtrlID(control);
    view.text = WindowText(control);
    ::GetWindowRect(control, &view.place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&view.place), 2);
    view.visible = ::IsWindowVisible(control) != FALSE;
    controls.push_back(view);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const char* windowClass) {
    WindowSearch search{processId, windowClass, {}};
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD processId, const std::string& title) {
    // Only windows of this class are searched, which test code also uses to find message boxes;
    // the first with exactly the given title is returned.
    for (const HWND window : TopLevelWindows(processId, "#32770")) {
        if (WindowText(window) == title) return window;
    }
    return nullptr;
}

std::string MessageBoxText(HWND box) { return WindowText(::GetDlgItem(box, 0xFFFF)); }

// PostMessage returns at once, so a click that opens a modal box never blocks the test's thread.
void PostClick(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

std::vector<ControlView> ReadControls(HWND dialog) {
    std::vector<ControlView> controls;
    ::EnumChildWindows(dialog, CollectControl, reinterpret_cast<LPARAM>(&controls));
    return controls;
}
