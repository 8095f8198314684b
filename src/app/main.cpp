// Entry point: the dialog without arguments, the command line with them.

#include "app/command_line.h"
#include "app/console_platform.h"
#include "app/console_streams.h"
#include "probe/system_folders.h"
#include "probe/platform.h"
#include "ui/main_dialog.h"

#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SwitchArguments() {
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
    return args;
}

int RunSwitches(const std::vector<std::string>& args) {
    ConnectStandardHandles();
    HandleStreamBuffer outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    HandleStreamBuffer errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    ConsolePlatform platform(out, err);
    return RunCommandLine(args, GetProgramFolder(), platform, out, err);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    const std::vector<std::string> args = SwitchArguments();
    if (args.empty()) {
        Win32Platform platform;
        return RunMainDialog(instance, platform, GetProgramFolder(), showCommand);
    }
    return RunSwitches(args);
}
