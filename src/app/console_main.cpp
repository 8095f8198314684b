// Entry point of ActivateCustomisation.com, the console twin of the windowed
// program: at a prompt, in a batch file or a deployment script the bare name
// ActivateCustomisation reaches it first (PATHEXT lists .COM before .EXE), and
// the caller waits for it and gets its exit code. It never loads the dialog's
// libraries; without a switch it starts the windowed program beside it.

#include "app/command_line.h"
#include "app/console_run.h"
#include "app/program_arguments.h"
#include "probe/paths.h"
#include "probe/system_error.h"
#include "probe/platform.h"
#include "probe/system_folders.h"
#include "probe/process_start.h"
#include "probe/system_library.h"
#include "probe/text_output.h"
#include "probe/unique_handle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED, missing from some SDK headers

// The windowed program asks administrators to elevate, which CreateProcess
// refuses to start from an unelevated caller (error 740); the shell starts it
// with the consent prompt. The shell's library is bound only here, so that the
// twin's switches never pay for loading it.
DWORD StartThroughTheShell(const std::string& program) {
    using ShellExecuteExAFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
    Win32Platform system;
    const auto shellExecute = BindSystemFunction<ShellExecuteExAFunction>(system, "shell32.dll", "ShellExecuteExA");
    if (shellExecute == nullptr) return ERROR_PROC_NOT_FOUND;
    SHELLEXECUTEINFOA start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.lpFile = program.c_str();
    start.nShow = SW_SHOWNORMAL;
    return shellExecute(&start) ? 0 : ::GetLastError();
}

// Starts the windowed program from this program's folder and returns at once,
// so that a double-click on the twin still opens the dialog.
int StartDialog() {
    const std::string program = JoinFolder(StripTrailingBackslash(GetProgramFolder()), "\\ActivateCustomisation.exe");
    StartOptions options;
    options.application = program;
    DWORD error = 0;
    if (!StartProcess("\"" + program + "\"", options, &error).process && error == kElevationRequired) {
        error = StartThroughTheShell(program);
    }
    if (error == 0) return kExitDone;
    HandleOutput(::GetStdHandle(STD_ERROR_HANDLE)).Line("Can't start " + program + " " + SystemReason(error));
    return kExitRunFailed;
}

}  // namespace

int main() {
    const std::vector<std::string> args = ProgramArguments();
    return args.empty() ? StartDialog() : RunSwitchesOnConsole(args);
}
