#pragma once
// What every action of one run shares: the installation, the payload, the
// platform, what the actions do to the disk, the open log and the error flag.

#include "activation/actions_log.h"
#include "activation/run_effects.h"
#include "probe/installation_state.h"
#include "probe/platform.h"

#include <ostream>
#include <string>

struct RunContext {
    const InstallationState& state;
    const std::string& payloadFolder;
    Platform& platform;
    ActionEffects& effects;
    std::ostream* echo = nullptr;
    LogHandle log = kNoLog;
    // Set by every "Action error - " entry and by nothing else; never cleared.
    bool errorsEncountered = false;
};

// Writes one entry to the log and, when the run has an echo, to it as console
// lines ("\n" line ends). The effects' note on the last change, if any, ends
// the entry.
void WriteEntry(RunContext& run, const std::string& entry);

// An action's entry: "Action OK - " + description.
void ReportOk(RunContext& run, const std::string& description);
// An action's failure entry: "Action error - " + description; marks the run.
void ReportError(RunContext& run, const std::string& description);

// The payload path for `literal` (see PayloadPath).
std::string FromPayload(const RunContext& run, const std::string& literal);
