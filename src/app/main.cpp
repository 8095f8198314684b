// Entry point of ActivateCustomisation.exe: the dialog without arguments, the
// command line with them.

#include "app/console_run.h"
#include "app/program_arguments.h"
#include "probe/platform.h"
#include "probe/system_folders.h"
#include "ui/main_dialog.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    const std::vector<std::string> args = ProgramArguments();
    if (!args.empty()) return RunSwitchesOnConsole(args);
    Win32Platform platform;
    return RunMainDialog(instance, platform, GetProgramFolder(), showCommand);
}
