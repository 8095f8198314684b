#pragma once
// The copies of a run, each reported as one log entry. A copy the system
// refuses is reported as an error with the system's reason, and a live MX file
// is never replaced while it is the only copy of itself.

#include "activation/run_context.h"

#include <windows.h>

#include <string>

// The system's description of `error`, number first: "(error 5: Access is denied.)".
std::string SystemReason(DWORD error);

enum class BackupOutcome {
    kMade,         // the backup was created now
    kKept,         // a backup already existed and was left as it was
    kLiveMissing,  // there was nothing to back up; nothing was written to the log
    kFailed,       // the system refused the copy; an error entry was written
};

// Copies folder\file to folder\backupName unless that backup exists already.
// Only a file counts as a backup.
// Made or kept: "Action OK - backing up <file> to <backupName> in folder <folder>".
// Refused: the same action as an error, followed by " failed " and the reason,
// or by " failed: a folder named <backupName> is in the way".
BackupOutcome BackUpFile(RunContext& run, const std::string& folder, const std::string& file,
                         const std::string& backupName);

// Replaces `destination` by `source` and reports `description` as done, or as
// " failed " with the reason. When `backup` is not empty, a `destination` that
// exists without that backup file beside it is left alone and reported as
// " not attempted: the live file has no backup <backup name>".
void InstallFile(RunContext& run, const std::string& source, const std::string& destination,
                 const std::string& backup, const std::string& description);
