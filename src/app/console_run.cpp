/*
 * Connects the standard handles before reading them, because on a GUI-subsystem start they may be
 * unusable until then. It then runs the switches with the real system wrapped in a console
 * platform, so no box or prompt appears.
 */
#include "app/console_run.h"

#include "app/command_line.h"
#include "app/console_platform.h"
#include "app/console_streams.h"
#include "probe/platform.h"
#include "probe/system_folders.h"
#include "probe/text_output.h"

int RunSwitchesOnConsole(const std::vector<std::string>& args) {
    ConnectStandardHandles();
    const TextOutput out = HandleOutput(::GetStdHandle(STD_OUTPUT_HANDLE));
    const TextOutput err = HandleOutput(::GetStdHandle(STD_ERROR_HANDLE));
    Win32Platform system;
    ConsolePlatform console(system, out, err);
    return RunCommandLine(args, GetProgramFolder(), console, out, err);
}
