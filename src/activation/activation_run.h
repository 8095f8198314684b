#pragma once
// The activation run: activates InstallationState.SelectedVersion on the MX
// installation, writing one actions-log entry per action.

#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/text_output.h"

#include <string>

struct RunResult {
    bool completed = false;          // the run reached its normal end
    bool errorsEncountered = false;  // some action wrote an "Action error - " entry
    bool logWritten = false;         // every entry reached Actions_Log.txt
};

// Performs the run for `state.SelectedVersion` with the payload below
// `payloadFolder` (the program's folder). Shows its warnings, the summary and,
// on Yes, Notepad on the log, all through `platform`. When `echo` is set, every
// log entry is also written there ("\n" line ends), even when the log file
// could not be opened. Never throws: an unexpected failure is logged, shown in
// a stop box, and leaves `completed` as it was at that moment.
RunResult ActivateCustomisationVersion(const InstallationState& state,
                                       const std::string& payloadFolder,
                                       Platform& platform,
                                       const TextOutput* echo = nullptr);
