#pragma once
// The copies of a run, each reported as one log entry. A copy the system
// refuses is reported as an error with the system's reason, and a live MX file
// is never replaced while it is the only copy of itself.

#include "activation/activation_plan.h"
#include "activation/run_context.h"
#include "probe/system_error.h"

#include <windows.h>

#include <string>

enum class BackupOutcome {
    kMade,         // the backup was created now
    kKept,         // a backup already existed and was left as it was
    kLiveMissing,  // there was nothing to back up; nothing was written to the log
    kFailed,       // the backup could not be made; an error entry was written
};

// Copies the live file to its backup unless that backup exists already. Only a
// file counts as a backup.
// Made or kept: "Action OK - backing up <file> to <backupName> in folder <folder>".
// Refused: the same action as an error, followed by " failed " and the reason,
// or by " failed: a folder named <backupName> is in the way".
BackupOutcome BackUpFile(RunContext& run, const ActivationFile& file);

// Replaces `destination` by `source` and reports `description` as done, or as
// " failed " with the reason. When `backup` is not empty, a `destination` that
// exists without that backup file beside it is left alone and reported as
// " not attempted: the live file has no backup <backup name>".
void InstallFile(RunContext& run, const std::string& source, const std::string& destination,
                 const std::string& backup, const std::string& description);
