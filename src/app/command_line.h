#pragma once
// The command line, for administrators and deployment tools: one table of
// switches that the parser, the usage text and the tests all read. Switches
// never show a message box and never wait for input.

#include "probe/platform.h"
#include "probe/text_output.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Exit codes of the command line.
enum ExitCode : int {
    kExitDone = 0,
    kExitDoneWithErrors = 1,      // errors logged; for /verify not compliant, for /preview errors predicted
    kExitDiscoveryFailed = 2,     // mosswin.ini cannot be used; nothing changed
    kExitRunFailed = 3,           // the run failed unexpectedly
    kExitBadCommandLine = 87,     // ERROR_INVALID_PARAMETER
    kExitAnotherRunActive = 1618, // ERROR_INSTALL_ALREADY_RUNNING: deployment tools retry later
};

// What a switch's handler works with.
struct SwitchCall {
    const std::vector<std::string>& arguments;  // after the switch itself
    const std::string& payloadFolder;           // the program's folder
    Platform& platform;                         // shows no boxes (see ConsolePlatform)
    const TextOutput& out;
    const TextOutput& err;
};

struct CommandSwitch {
    const char* name;             // "/activate": also matches -activate, in any letter case
    const char* argumentsText;    // for the usage: "EDITION", "[EDITION]" or ""
    std::size_t minArguments;
    std::size_t maxArguments;
    int (*run)(const SwitchCall& call);
    const char* help;             // the usage's line
};

// Every switch, in the usage's order.
std::span<const CommandSwitch> CommandSwitches();

// The usage text, made from the table.
std::string UsageText();

// Runs the switch in `args` (the program name excluded; not empty) against the
// payload in `payloadFolder`, printing to `out` and `err`. Returns the process
// exit code; a command line the table does not accept prints the usage to
// `err` and answers kExitBadCommandLine.
int RunCommandLine(const std::vector<std::string>& args, const std::string& payloadFolder,
                   Platform& platform, const TextOutput& out, const TextOutput& err);
