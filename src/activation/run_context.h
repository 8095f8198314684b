#pragma once
// What every action of one activation run shares: the installation, the
// payload, the platform, the open log and the run's error flag.

#include "activation/actions_log.h"
#include "probe/installation_state.h"
#include "probe/platform.h"

#include <ostream>
#include <string>

struct RunContext {
    const InstallationState& state;
    const std::string& payloadFolder;
    Platform& platform;
    std::ostream* echo = nullptr;
    LogHandle log = kNoLog;
    // Set by every "Action error - " entry and by nothing else; never cleared.
    bool errorsEncountered = false;
};

// Writes one entry to the log and, when the run has an echo, to it as console
// lines ("\n" line ends).
void WriteEntry(RunContext& run, const std::string& entry);

// An action's entry: "Action OK - " + description.
void ReportOk(RunContext& run, const std::string& description);
// An action's failure entry: "Action error - " + description; marks the run.
void ReportError(RunContext& run, const std::string& description);

// The payload path for `literal` (see PayloadPath).
std::string FromPayload(const RunContext& run, const std::string& literal);
