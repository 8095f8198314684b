// Entry point of ActivateCustomisation.com, the console twin of the windowed
// program: at a prompt, in a batch file or a deployment script the bare name
// ActivateCustomisation reaches it first (PATHEXT lists .COM before .EXE), and
// the caller waits for it and gets its exit code. It never loads the dialog's
// libraries; without a switch it starts the windowed program beside it.

#include "app/command_line.h"
#include "app/console_run.h"
#include "app/console_streams.h"
#include "probe/paths.h"
#include "probe/system_error.h"
#include "probe/system_folders.h"
#include "probe/unique_handle.h"

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Starts the windowed program from this program's folder and returns at once,
// so that a double-click on the twin still opens the dialog.
int StartDialog() {
    const std::string program = JoinFolder(StripTrailingBackslash(GetProgramFolder()), "\\ActivateCustomisation.exe");
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        const std::string reason = SystemReason(::GetLastError());
        HandleStreamBuffer errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
        std::ostream(&errBuffer) << "Can't start " << program << " " << reason << '\n';
        return kExitRunFailed;
    }
    const StartedProcess dialog(started);
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return args.empty() ? StartDialog() : RunSwitchesOnConsole(args);
}
