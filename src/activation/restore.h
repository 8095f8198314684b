#pragma once
// The restore: the workstation taken back to MX's own files and settings, from
// the backups that activation made.

#include "probe/installation_state.h"
#include "probe/platform.h"

#include <ostream>
#include <string>

struct RestoreResult {
    bool nothingToRestore = false;   // no backup at all: nothing was done, not even the log
    bool completed = false;          // the restore reached its normal end
    bool errorsEncountered = false;  // some action wrote an "Action error - " entry
};

// Copies each backed-up MX file (MXRoad.pss, MXRoad.fns, defmods.txt, the four
// AutoCAD menu files) back from its backup, then puts each of the eight
// settings back, one by one, to its value in mosswin.ini_cvcust, removing it
// where that backup has none; nothing else in mosswin.ini changes. Backups
// stay (a later activation still finds MX's originals), and so do the toolbar
// bitmaps, which MX does not ship. Logged like a run: the log recreated, a
// header naming the restore, one entry per action, the closing entry; each
// entry is also written to `echo` when set. Never throws: an unexpected
// failure takes the run's error path ("An Error occurred in
// RestoreMxFromBackups: ").
RestoreResult RestoreMxFromBackups(const InstallationState& state, const std::string& payloadFolder,
                                   Platform& platform, std::ostream* echo = nullptr);
