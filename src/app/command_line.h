#pragma once
// The command-line switches, for administrators and deployment scripts.
// Switches never show a message box and never wait for input.

#include "probe/platform.h"

#include <ostream>
#include <string>
#include <vector>

// Exit codes of the command line.
enum ExitCode : int {
    kExitDone = 0,
    kExitDoneWithErrors = 1,
    kExitDiscoveryFailed = 2,
    kExitRunFailed = 3,
    kExitBadCommandLine = 87,  // ERROR_INVALID_PARAMETER
};

// Runs the switches in `args` (the program name excluded; not empty) against
// the payload in `payloadFolder`, printing to `out` and `err`. `platform` must
// not show boxes (see ConsolePlatform). Returns the process exit code.
int RunCommandLine(const std::vector<std::string>& args, const std::string& payloadFolder,
                   Platform& platform, std::ostream& out, std::ostream& err);

extern const char* const kUsageText;
