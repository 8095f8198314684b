#pragma once
// The restore: the workstation taken back to MX's own files and settings, from
// the backups that activation made.

#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/text_output.h"

#include <string>

struct RestoreResult {
    bool nothingToRestore = false;   // nothing of the customisation's is there: nothing was done, not even the log
    bool completed = false;          // the restore reached its normal end
    bool errorsEncountered = false;  // some action wrote an "Action error - " entry
    bool logWritten = false;         // every entry reached Actions_Log.txt
    // Nothing was changed because a file to put back (or mosswin.ini) was in
    // use or could not be replaced: a later restore, with MX closed, can do it all.
    bool refusedWhileBlocked = false;
};

// Takes back every file an activation installs: a file MX had comes back from
// its backup; a file MX did not have (the activation left a mark beside it
// when it created it) is removed while it still holds the customisation's
// copy; a file whose original is not on this workstation (no backup, or a
// backup that holds the customisation's copy) is an error entry and stays.
// Then each of the eight settings goes back to its value in
// mosswin.ini_cvcust, or is removed where that backup has none; nothing else
// in mosswin.ini changes, and the settings go back together, in one step.
// Backups stay, so that a later activation still finds MX's originals.
//
// All or nothing while MX holds a file: when any file to put back, or
// mosswin.ini, is in use or may not be replaced, each is an error entry and
// nothing is changed. What an ended activation or restore left half-made is
// removed first.
//
// Logged like a run: the log recreated, a header naming the restore, one entry
// per action, the closing entry; each entry is also written to `echo` when
// set. Never throws: an unexpected failure takes the run's error path
// ("An Error occurred in RestoreMxFromBackups: ").
RestoreResult RestoreMxFromBackups(const InstallationState& state, const std::string& payloadFolder,
                                   Platform& platform, const TextOutput* echo = nullptr);
