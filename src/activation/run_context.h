#pragma once
// What every action of one run shares: the installation, the plan, the
// platform, what the actions do to the disk, the open log and the error flag.

#include "activation/actions_log.h"
#include "activation/activation_plan.h"
#include "activation/run_effects.h"
#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/text_output.h"

#include <string>

struct RunContext {
    const InstallationState& state;
    const ActivationPlan& plan;
    Platform& platform;
    ActionEffects& effects;
    const TextOutput* echo = nullptr;  // every entry is also written here, as console lines
    LogHandle log = kNoLog;
    // Every entry reached the log file: it was opened and no write failed.
    bool logWritten = false;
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
// `description` as done (with the outcome's note), or as
// "<description> failed (error N: <the system's words>)".
void ReportOutcome(RunContext& run, const std::string& description, const FileOutcome& outcome);
