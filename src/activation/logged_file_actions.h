#pragma once
// The file actions the groups of a run are made of, each reported as one log
// entry: a backup of MX's file, and the copy that replaces it. A copy the
// system refuses is an error with the system's reason, a backup only ever
// holds MX's own file, and a live MX file is never replaced while it is the
// only copy of itself.

#include "activation/activation_plan.h"
#include "activation/run_context.h"

#include <string>

enum class BackupOutcome {
    kMade,         // the backup was created now
    kKept,         // a backup already existed and was left as it was
    kLiveMissing,  // there was nothing to back up; nothing was written to the log
    kFailed,       // no backup: an error entry was written
};

// Copies the live file to its backup unless a backup exists already. Only a
// file counts as a backup, and only MX's own content goes into one: a live
// file that already holds the customisation is not backed up.
// Made or kept: "Action OK - backing up <file> to <backupName> in folder <folder>".
// Otherwise the same action as an error, followed by " failed " and the
// system's reason, or by why there is no backup to make.
BackupOutcome BackUpFile(RunContext& run, const ActivationFile& file);

// Replaces (or creates) the live file with the payload's copy and reports
// `description` as done, or as failed with the reason. A live file that exists
// without its backup beside it is left alone and reported as
// " not attempted: the live file has no backup <backup name>", unless it holds
// the customisation already (nothing of MX's is lost then). When the live file
// is created, a mark beside it records that MX had none.
void InstallFile(RunContext& run, const ActivationFile& file, const std::string& description);

// Removes, beside each of the plan's files and backups, what a copy ended
// before it finished left there.
void RemoveLeftoversOfEndedRuns(RunContext& run);
