#include "app/console_run.h"

#include "app/command_line.h"
#include "app/console_platform.h"
#include "app/console_streams.h"
#include "probe/platform.h"
#include "probe/system_folders.h"

#include <ostream>

int RunSwitchesOnConsole(const std::vector<std::string>& args) {
    ConnectStandardHandles();
    HandleStreamBuffer outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    HandleStreamBuffer errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    Win32Platform system;
    ConsolePlatform console(system, out, err);
    return RunCommandLine(args, GetProgramFolder(), console, out, err);
}
